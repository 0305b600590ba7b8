// Rich text: tags, inline sprites and line breaks, malformed text shown as written, and the
// layout of lines (breaks, wrapping, alignment, placeholders for unknown sprites).
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/AtlasPage.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Utf8.h"

namespace {

using eng::ui::RichItem;
using eng::ui::RichText;
using Kind = RichItem::Kind;

// A compact picture of the parse: text runs as written, [b] bold, {#rrggbb} colour, (size),
// <sprite:Name>, / for a line break.
std::string Describe(const std::vector<RichItem>& items) {
  std::string out;
  for (const RichItem& it : items) {
    // The separator is written before an item, and just when something precedes it, so the result
    // has no leading or trailing space and an empty list gives an empty string.
    if (!out.empty()) out += " ";
    switch (it.kind) {
      case Kind::Break: out += "/"; break;
      case Kind::Sprite: out += "<sprite:" + it.sprite + ">"; break;
      case Kind::Text: out += "'" + eng::ui::Utf8::Encode(it.text) + "'"; break;
    }
    // The style marks follow the item whatever its kind, so a sprite inside bold text gains [b] as
    // well. Their order is bold, colour, size, and the expected strings rely on it, as in
    // 'y'[b]{ff0000}(40).
    if (it.bold) out += "[b]";
    if (it.color) {
      char hex[16];
      // Channels run from 0 to 1, and adding 0.5 before the cast rounds instead of cutting. Alpha
      // is left out, so a colour written as 00ff0080 is described as {00ff00}.
      std::snprintf(hex, sizeof hex, "{%02x%02x%02x}", int(it.color->x * 255 + 0.5f), int(it.color->y * 255 + 0.5f), int(it.color->z * 255 + 0.5f));
      out += hex;
    }
    // 20 is the base size the parse test passes in, so a run of that size has no mark. The two
    // numbers must change together, or plain runs would gain a size.
    if (it.size != 20) out += "(" + std::to_string(int(it.size)) + ")";
  }
  return out;
}

// One row of the parse table. The description is compared with expected as a whole string, so a
// difference in splitting, style or spacing fails the case.
struct ParseCase {
  // Becomes the last part of the test's name, so GoogleTest needs it to be unique in the table and
  // free of spaces and punctuation.
  const char* name;
  const char* text;
  const char* expected;
};

class RichParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichParse, GivesRunsSpritesAndBreaks) { EXPECT_EQ(Describe(RichText::Parse(GetParam().text, 20)), GetParam().expected); }

// A percentage is taken from the base size: 150% of 20 gives 30. Closing a tag restores the style
// around it, so in NestedTags z is still bold but has lost the red and the size 40. A carriage
// return with its line feed makes one break, and a break at the end is followed by no empty run.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichParse,
    ::testing::Values(
        ParseCase{"Plain", "Hello", "'Hello'"},
        ParseCase{"Bold", "a <b>bold</b> word", "'a ' 'bold'[b] ' word'"},
        ParseCase{"NestedTags", "<b><color=#ff0000>x<size=40>y</size></color>z</b>", "'x'[b]{ff0000} 'y'[b]{ff0000}(40) 'z'[b]"},
        ParseCase{"SizePercent", "<size=150%>big</size>", "'big'(30)"},
        ParseCase{"QuotedColourWithAlpha", "<color=\"#00ff0080\">g</color>", "'g'{00ff00}"},
        ParseCase{"InlineSprite", "Pay 3 <sprite name=\"Wood\"> now", "'Pay 3 ' <sprite:Wood> ' now'"},
        ParseCase{"SpriteForms", "<sprite name=Gold><sprite=Metal>", "<sprite:Gold> <sprite:Metal>"},
        ParseCase{"SpriteTakesTheStyle", "<b><sprite name=\"Wood\"></b>", "<sprite:Wood>[b]"},
        ParseCase{"LineBreaks", "one\ntwo<br>three\r\n", "'one' / 'two' / 'three' /"},
        ParseCase{"EmptyLines", "a\n\nb", "'a' / / 'b'"},
        // Malformed text stays readable: shown as written.
        ParseCase{"UnclosedAngle", "a <b and c", "'a <b and c'"},
        ParseCase{"UnknownTag", "<blink>x</blink>", "'<blink>x</blink>'"},
        ParseCase{"StrayClose", "x</b>y</color>", "'x</b>y</color>'"},
        ParseCase{"BadColour", "<color=red>x</color>", "'<color=red>x</color>'"},
        ParseCase{"BadSize", "<size=-3>x", "'<size=-3>x'"},
        ParseCase{"SpriteWithoutName", "<sprite name=\"\">", "'<sprite name=\"\">'"},
        ParseCase{"UnterminatedSprite", "go <sprite name=\"Wood\"", "'go <sprite name=\"Wood\"'"},
        ParseCase{"AngleBeforeTag", "1 < 2 <b>yes</b>", "'1 < 2 ' 'yes'[b]"},
        ParseCase{"NeverClosedBoldRunsToTheEnd", "<b>bold", "'bold'[b]"},
        ParseCase{"Utf8", "Caf\xC3\xA9 \xF0\x9F\x8C\xB2", "'Caf\xC3\xA9 \xF0\x9F\x8C\xB2'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8, BrokenBytesBecomeReplacementCharacters) {
  // C3 announces a second byte that is missing at the end of the text, so it becomes one
  // replacement character and the letter before it is kept.
  EXPECT_EQ(eng::ui::Utf8::Decode("a\xC3"), (std::u32string{U'a', 0xFFFD}));
  // E2 wants continuation bytes, but 28 is an ordinary bracket. The bracket must survive instead
  // of being swallowed with the broken lead, and A1 is then a continuation with no lead, replaced
  // by itself.
  EXPECT_EQ(eng::ui::Utf8::Decode("\xE2\x28\xA1"), (std::u32string{0xFFFD, U'(', 0xFFFD}));
  // These three bytes would spell U+D800, half of a surrogate pair, which UTF-8 does not allow.
  // They are replaced byte by byte, hence three characters and not one.
  EXPECT_EQ(eng::ui::Utf8::Decode("\xED\xA0\x80"), (std::u32string{0xFFFD, 0xFFFD, 0xFFFD})) << "no surrogates";
}

// Parses at base size 20 and lays the text out in white. The defaults give no width and no
// wrapping, so lines then end just where the text has breaks.
eng::ui::TextBlock Lay(const std::string& text, float width = 0, bool wrap = false, eng::ui::TextAlign align = eng::ui::TextAlign::Left) {
  eng::ui::TextLayout::Settings s;
  s.width = width;
  s.wrap = wrap;
  s.align = align;
  return eng::ui::TextLayout::Build(RichText::Parse(text, 20), s, glm::vec4(1));
}

TEST(TextLayout, BreaksAndWrapsLines) {
  EXPECT_EQ(Lay("one line").lines, 1);
  EXPECT_EQ(Lay("a\nb\n\nc").lines, 4);
  auto one = Lay("word");
  // Two and a half words of width leave room for two words and the space between them but not for
  // a third, so four words fill two lines. Measuring a word first keeps the test independent of
  // the font.
  auto wrapped = Lay("word word word word", one.size.x * 2.5f, true);
  EXPECT_EQ(wrapped.lines, 2) << "two words fit per line";
  EXPECT_LE(wrapped.size.x, one.size.x * 2.5f);
  // Two lines need not be exactly twice as tall as one, so the height may differ by 35% of a
  // single line.
  EXPECT_NEAR(Lay("a\nb").size.y, 2 * Lay("a").size.y, Lay("a").size.y * 0.35f);
  EXPECT_GT(Lay("averyveryverylongword", 30, true).lines, 1) << "a word longer than the line is broken";
}

TEST(TextLayout, AlignsLinesInTheBox) {
  auto left = Lay("hi", 200, false, eng::ui::TextAlign::Left);
  auto centre = Lay("hi", 200, false, eng::ui::TextAlign::Center);
  auto right = Lay("hi", 200, false, eng::ui::TextAlign::Right);
  ASSERT_FALSE(left.quads.empty());
  // The block reports the width of its text, not of the box it was given. With a text 20 wide in
  // the box of 200, the centred line would start 90 further right and the right-aligned one 180.
  const float w = left.size.x;
  EXPECT_NEAR(centre.quads[0].min.x - left.quads[0].min.x, (200 - w) / 2, 0.01f);
  EXPECT_NEAR(right.quads[0].min.x - left.quads[0].min.x, 200 - w, 0.01f);
}

TEST(TextLayout, InlineSpritesScaleWithTheText) {
  eng::ui::SpriteLibrary::Shared();
  auto small = eng::ui::TextLayout::Build(RichText::Parse("<sprite name=\"star\">", 20), {}, glm::vec4(1));
  auto big = eng::ui::TextLayout::Build(RichText::Parse("<sprite name=\"star\">", 40), {}, glm::vec4(1));
  ASSERT_EQ(small.quads.size(), 1u);
  ASSERT_EQ(big.quads.size(), 1u);
  EXPECT_NEAR(big.quads[0].max.y - big.quads[0].min.y, 2 * (small.quads[0].max.y - small.quads[0].min.y), 0.01f);
  EXPECT_EQ(small.placeholders, 0);
}

TEST(TextLayout, UnknownSpriteShowsAPlaceholderAndWarnsOnce) {
  // Must exist before the first layout, because the warning is raised while the text is being laid
  // out.
  eng::LogCapture log;
  auto a = Lay("Pay <sprite name=\"NoSuchIcon42\"> now");
  auto b = Lay("again <sprite name=\"NoSuchIcon42\">");
  EXPECT_EQ(a.placeholders, 1);
  EXPECT_EQ(b.placeholders, 1);
  int warnings = 0;
  // Both blocks hold a placeholder, yet the name may be reported once. Matching on the name keeps
  // unrelated warnings out of the count.
  for (const auto& line : log.Lines())
    if (line.level == eng::LogLevel::Warning && line.text.find("NoSuchIcon42") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1);
  const eng::ui::Sprite& p = eng::ui::SpriteLibrary::Shared().Get("NoSuchIcon42");
  EXPECT_TRUE(p.placeholder);
}

// Glyphs and sprites share atlas pages across the worlds alive at once; when the last interface
// goes the pages go too, so a later world packs them from empty, whatever ran before it.
TEST(SharedAtlas, PagesStartAnewWhenTheLastInterfaceGoes) {
  using eng::ui::AtlasPage;
  using eng::ui::Font;
  // Earlier tests in the same process may have filled the shared pages, so everything is dropped
  // first. Sprites point at their pages and glyphs hold positions on them, so both go before the
  // pages.
  eng::ui::SpriteLibrary::ReleaseShared();
  Font::ReleaseShared();
  AtlasPage::ReleaseShared();
  if (!Font::Shared().Loaded()) GTEST_SKIP() << "no interface font on this machine";
  glm::vec4 first;
  {
    eng::World world;
    eng::ui::UiSystem::Of(world);
    first = Font::Shared().GetGlyph(U'Q', 20, false).uv;
    // Asks for 26 letters at five sizes, 40 to 160, so that the pages hold much more than the
    // first glyph when the worlds end.
    for (char32_t c = U'A'; c <= U'Z'; ++c)
      for (int size = 40; size <= 160; size += 30) Font::Shared().GetGlyph(c, size, true);
    {
      eng::World other;
      eng::ui::UiSystem::Of(other);
    }
    EXPECT_EQ(Font::Shared().GetGlyph(U'Q', 20, false).uv, first) << "another world ending keeps the pages";
  }
  // The scope above has closed, so the first world and its interface are gone, and no shared page
  // may be left.
  EXPECT_EQ(AtlasPage::SharedPageCount(), 0u);
  eng::World later;
  eng::ui::UiSystem::Of(later);
  // Q is again the first glyph asked for, so packing from empty pages puts it at the same
  // coordinates as before.
  EXPECT_EQ(Font::Shared().GetGlyph(U'Q', 20, false).uv, first);
  EXPECT_EQ(AtlasPage::SharedPageCount(), 1u);
}

TEST(SpriteLibrary, HasTheShapesAndColourEmoji) {
  auto& lib = eng::ui::SpriteLibrary::Shared();
  for (const char* shape : {"circle", "rounded", "ring", "arrow", "star", "pill", "check"}) EXPECT_NE(lib.Find(shape), nullptr) << shape;
  EXPECT_GT(lib.Find("rounded")->border.x, 0) << "rounded panels slice";
  if (!lib.AddEmoji("TestTree", "\xF0\x9F\x8C\xB2")) GTEST_SKIP() << "no colour emoji font here";
  const eng::ui::Sprite* tree = lib.Find("TestTree");
  ASSERT_NE(tree, nullptr);
  EXPECT_GE(tree->size.y, 100) << "kept at the font's strike resolution";
  // A colour picture: some opaque pixel is clearly green, not grey.
  const auto& px = tree->page->Pixels();
  // The uv rectangle holds its minimum in x and y and its maximum in z and w, as fractions of the
  // page. Multiplying by the page size gives pixel bounds, so the search stays on this picture and
  // off its neighbours.
  const int size = tree->page->Size();
  bool green = false;
  // The break below leaves just the inner loop, so the row loop tests the flag too.
  for (int y = int(tree->uv.y * size); y < int(tree->uv.w * size) && !green; ++y)
    for (int x = int(tree->uv.x * size); x < int(tree->uv.z * size); ++x) {
      const std::uint8_t* p = &px[(std::size_t(y) * size + x) * 4];
      // Green must lead both red and blue by more than 40 in a nearly opaque pixel: (60, 140, 50)
      // passes, while a grey (120, 120, 120) does not.
      if (p[3] > 200 && p[1] > p[0] + 40 && p[1] > p[2] + 40) {
        green = true;
        break;
      }
    }
  EXPECT_TRUE(green);
}

}  // namespace

namespace {

// Text shown twice as large on screen is rasterised at twice the pixels, not stretched.
TEST(TextLayout, RasterFollowsTheScreenScale) {
  eng::ui::TextLayout::Settings one, two;
  two.pixelScale = 2;
  auto a = eng::ui::TextLayout::Build(RichText::Parse("Oxygen", 24), one, glm::vec4(1));
  auto b = eng::ui::TextLayout::Build(RichText::Parse("Oxygen", 24), two, glm::vec4(1));
  ASSERT_EQ(a.quads.size(), b.quads.size());
  ASSERT_FALSE(a.quads.empty());
  EXPECT_NEAR(a.size.x, b.size.x, a.size.x * 0.06f) << "the same size in canvas units";
  // The height of the first glyph on its page, as a fraction. Dividing one by the other cancels
  // the page size, so the ratio compares rasters directly.
  const float texelsA = a.quads[0].uv.w - a.quads[0].uv.y, texelsB = b.quads[0].uv.w - b.quads[0].uv.y;
  EXPECT_NEAR(texelsB / texelsA, 2.f, 0.25f) << "twice the raster";
  EXPECT_EQ(eng::ui::Font::RasterSize(24), 24);
  EXPECT_EQ(eng::ui::Font::RasterSize(48), 48);
  EXPECT_EQ(eng::ui::Font::RasterSize(300), eng::ui::Font::kLargestRaster) << "huge text is stretched";
  // A zoom through every size from 24 to 64 px rasterises far fewer sizes, none further off than
  // half a step and the whole-pixel rounding; up to the largest raster, steps are coarser; beyond
  // it, one size serves.
  std::set<int> fine, coarse;
  // A quarter is exact in binary, so the loop lands on 64 and 512 themselves. The range up to 64
  // holds 161 sizes, which must fall on fewer than 20 rasters.
  for (float px = 24; px <= 512; px += 0.25f) {
    const int raster = eng::ui::Font::RasterSize(px);
    if (px <= 64) {
      fine.insert(raster);
      // The tolerance grows with the size: 1.2 pixels at 24 and 3.2 at 64.
      EXPECT_NEAR(float(raster), px, px * 0.05f) << px;
    } else {
      coarse.insert(raster);
      if (px <= eng::ui::Font::kLargestRaster) EXPECT_NEAR(float(raster), px, px * 0.11f) << px;
      else EXPECT_EQ(raster, eng::ui::Font::kLargestRaster) << px;
    }
  }
  EXPECT_LT(fine.size(), 20u);
  EXPECT_LE(coarse.size(), 6u);
}

}  // namespace

namespace {

TEST(TextLayout, EmojiTypedIntoTheTextAreDrawnInColour) {
  if (!eng::ui::SpriteLibrary::Shared().AddEmoji("ProbeEmoji", "\xF0\x9F\x8C\xB2")) GTEST_SKIP() << "no colour emoji font here";
  // The space and the selector make no quad, which leaves five for the whole text.
  auto block = Lay("tree \xF0\x9F\x8C\xB2\xEF\xB8\x8F");  // with a variation selector that draws nothing
  ASSERT_EQ(block.quads.size(), 5u) << "four letters and the tree";
  const auto& tree = block.quads.back();
  // 20 units of text times 1.15 gives a picture 23 units tall.
  EXPECT_NEAR(tree.max.y - tree.min.y, 20 * 1.15f, 0.01f) << "as tall as an inline sprite";
  EXPECT_EQ(tree.color, glm::vec4(1)) << "in its own colours";
  // An emoji typed into text is filed under its code point, separately from the name ProbeEmoji
  // given above.
  EXPECT_NE(eng::ui::SpriteLibrary::Shared().Find("U+1F332"), nullptr);
}

}  // namespace
