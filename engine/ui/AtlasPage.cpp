/*
 * Packs small pictures into large CPU pages and records what changed, so a renderer can fetch only
 * the new parts. Allocate finds a place on the last shared page or opens another; the caller then
 * passes that place to Blit. Blit copies the pixels, rebuilds the mip levels around them and logs
 * the rectangle under a new version. ChangedSince later joins the logged rectangles for a reader
 * holding an older version.
 */
#include "engine/ui/AtlasPage.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <future>
#include <memory>

#include <glm/common.hpp>

namespace eng::ui {

namespace {
// Atomic because pages are also constructed on the worker thread that makes the spare.
std::atomic<std::uint64_t> g_NextPageId{1};
constexpr int kSharedPageSize = 2048;

constexpr float kSpareWhenFilled = 0.75f;  // how full the last page is when the next one is made ahead

// Held by pointer, so references returned by Allocate stay valid while the list grows.
std::vector<std::unique_ptr<AtlasPage>>& SharedPages() {
  static std::vector<std::unique_ptr<AtlasPage>> pages;
  return pages;
}

// The next shared page, made on a worker thread once the last one fills up: opening it then costs
// the frame nothing (a page and its mip levels are megabytes to clear).
std::future<std::unique_ptr<AtlasPage>>& SparePage() {
  static std::future<std::unique_ptr<AtlasPage>> spare;
  return spare;
}

std::unique_ptr<AtlasPage> NewSharedPage(int size) {
  // get() waits if the worker has not finished, and leaves the future invalid, which lets Allocate
  // start the next spare. A request for a larger page leaves the spare for later.
  auto& spare = SparePage();
  if (size == kSharedPageSize && spare.valid()) return spare.get();
  return std::make_unique<AtlasPage>(size, true);
}
}  // namespace

AtlasPage& AtlasPage::Allocate(int w, int h, int pad, glm::ivec2& at) {
  // Tries the last page only; room left on earlier pages is not used again.
  auto& pages = SharedPages();
  if (pages.empty() || !pages.back()->Place(w, h, pad, at)) {
    // An oversized picture gets a page of its own size: 3000 pixels with a pad of 2 gives 3004.
    // The Place below therefore fits on the fresh page.
    pages.push_back(NewSharedPage(std::max(kSharedPageSize, std::max(w, h) + 2 * pad)));
    pages.back()->Place(w, h, pad, at);
  }
  // With 2048 rows the spare is started once the shelves pass row 1536. A valid future means one
  // is already made or under way.
  if (pages.back()->Filled() > kSpareWhenFilled && !SparePage().valid())
    SparePage() = std::async(std::launch::async, [] { return std::make_unique<AtlasPage>(kSharedPageSize, true); });
  return *pages.back();
}

std::size_t AtlasPage::SharedPageCount() { return SharedPages().size(); }

void AtlasPage::ReleaseShared() {
  SharedPages().clear();
  // Waits for a spare still being built, then drops it.
  if (SparePage().valid()) SparePage().get();
}

AtlasPage::AtlasPage(int size, bool mipmapped)
    : m_Size(size), m_Mipmapped(mipmapped), m_Id(g_NextPageId++), m_Pixels(std::size_t(size) * size * 4, 0) {
  // Transparent white, so filtering at the edges of a picture never darkens it.
  auto clear = [](std::vector<std::uint8_t>& px) {
    // Copied through a word by memcpy, so the bytes stay in R, G, B, A order on any byte order.
    const std::uint8_t white[4] = {255, 255, 255, 0};
    std::uint32_t word = 0;
    std::memcpy(&word, white, 4);
    for (std::size_t i = 0; i < px.size(); i += 4) std::memcpy(&px[i], &word, 4);
  };
  clear(m_Pixels);
  // Halves down to a single pixel: a 2048 page gets 11 levels below the full one.
  if (mipmapped)
    for (int level = 1; LevelSize(level - 1) > 1; ++level) {
      m_Levels.emplace_back(std::size_t(LevelSize(level)) * LevelSize(level) * 4, 0);
      clear(m_Levels.back());
    }
}

// Starts from an inverted rectangle, so with nothing newer the result collapses to an empty one
// and is still true. Version 0 lies before the first version and gives false, which makes a reader
// that holds nothing take the whole page.
bool AtlasPage::ChangedSince(std::uint64_t version, glm::ivec2& min, glm::ivec2& max) const {
  if (version < m_ForgottenBefore) return false;
  min = glm::ivec2(m_Size);
  max = glm::ivec2(0);
  for (const Change& c : m_Changes)
    if (c.version > version) {
      min = glm::min(min, c.min);
      max = glm::max(max, c.max);
    }
  if (min.x >= max.x || min.y >= max.y) min = max = glm::ivec2(0);
  return true;
}

// Each level is computed from the one above, so they must go in order. The minimum rounds down and
// the maximum up, to include texels only partly covered: [5, 9) becomes [2, 5), then [1, 3).
void AtlasPage::RefreshLevels(glm::ivec2 min, glm::ivec2 max) {
  for (int level = 1; level < LevelCount(); ++level) {
    const std::vector<std::uint8_t>& above = LevelPixels(level - 1);
    std::vector<std::uint8_t>& px = m_Levels[std::size_t(level - 1)];
    const int upper = LevelSize(level - 1), size = LevelSize(level);
    min = min / 2;
    max = glm::min((max + 1) / 2, glm::ivec2(size));
    for (int y = min.y; y < max.y; ++y)
      for (int x = min.x; x < max.x; ++x) {
        const int x0 = std::min(2 * x, upper - 1), x1 = std::min(2 * x + 1, upper - 1);
        const int y0 = std::min(2 * y, upper - 1), y1 = std::min(2 * y + 1, upper - 1);
        for (int k = 0; k < 4; ++k) {
          const int sum = above[(std::size_t(y0) * upper + x0) * 4 + k] + above[(std::size_t(y0) * upper + x1) * 4 + k] +
                          above[(std::size_t(y1) * upper + x0) * 4 + k] + above[(std::size_t(y1) * upper + x1) * 4 + k];
          // Adding 2 rounds to nearest instead of down: a sum of 6 gives 2, a sum of 5 gives 1.
          px[(std::size_t(y) * size + x) * 4 + k] = static_cast<std::uint8_t>((sum + 2) / 4);
        }
      }
  }
}

// Fills a shelf from left to right, then starts another above its tallest picture. On a 100 pixel
// page, 30 x 10 pictures with a pad of 2 take 34 x 14 each: they land at (2, 2), (36, 2) and, as
// 68 + 34 passes 100, at (2, 16).
bool AtlasPage::Place(int w, int h, int pad, glm::ivec2& at) {
  const int pw = w + 2 * pad, ph = h + 2 * pad;
  if (pw > m_Size || ph > m_Size) return false;
  if (m_ShelfX + pw > m_Size) {
    m_ShelfY += m_ShelfHeight;
    m_ShelfX = 0;
    m_ShelfHeight = 0;
  }
  if (m_ShelfY + ph > m_Size) return false;
  at = {m_ShelfX + pad, m_ShelfY + pad};
  m_ShelfX += pw;
  // A taller picture may still raise the current shelf, because nothing has been placed above it
  // yet.
  m_ShelfHeight = std::max(m_ShelfHeight, ph);
  return true;
}

// The rectangle must lie inside the page, as one from Place does. The levels are refreshed after
// the copy because they read these pixels.
void AtlasPage::Blit(glm::ivec2 at, int w, int h, const std::uint8_t* rgba) {
  // Pictures come top row first; texture rows go bottom up.
  for (int y = 0; y < h; ++y)
    std::memcpy(&m_Pixels[(std::size_t(at.y + h - 1 - y) * m_Size + at.x) * 4], rgba + std::size_t(y) * w * 4, std::size_t(w) * 4);
  ++m_Version;
  RefreshLevels(at, at + glm::ivec2(w, h));
  m_Changes.push_back({m_Version, at, at + glm::ivec2(w, h)});
  // A renderer that has not looked for a long while takes the whole page again.
  constexpr std::size_t kRemembered = 512;
  // At 513 entries the oldest 257 go and 256 stay, so the log is not shifted on every blit.
  if (m_Changes.size() > kRemembered) {
    m_Changes.erase(m_Changes.begin(), m_Changes.begin() + std::ptrdiff_t(m_Changes.size() - kRemembered / 2));
    // A reader at the version just before the oldest entry kept still has every later change in
    // the log, hence the minus one.
    m_ForgottenBefore = m_Changes.front().version - 1;
  }
}

}  // namespace eng::ui
