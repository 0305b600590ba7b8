// Designer records: one per file below records/, ids from file names, loaded in path order,
// referencing each other by id.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/data/DataLibrary.h"
#include "engine/data/Template.h"
#include "tests/engine/data/DataTestSupport.h"
#include "tests/engine/data/DataTestTypes.h"

using datatest::DataItem;
using datatest::DataTool;

namespace {
// Keeps the order of the input, so comparing the result with a literal vector checks load order as
// well as membership. Entries are dereferenced unchecked and must not be null.
std::vector<std::string> Ids(const std::vector<const DataItem*>& records) {
  std::vector<std::string> out;
  for (auto* r : records) out.push_back(r->Id());
  return out;
}
}  // namespace

TEST(DataRecords, FolderLoadOrderAndLookup) {
  eng::DataLibrary library;
  ASSERT_TRUE(library.Load(datatest::FixtureDir("good"))) << library.Errors().ToString();
  // Three records below Items (apple, cherry, banana) plus axe below Tools.
  EXPECT_EQ(library.RecordCount(), 4u);
  // Sorted by the path below records/: "Items/apple", "Items/b/cherry", "Items/banana".
  EXPECT_EQ(Ids(library.LoadAll<DataItem>("Items")), (std::vector<std::string>{"apple", "cherry", "banana"}));
  // Asking for "Items" above also returned cherry from the nested folder; naming the nested folder
  // narrows the result to that record alone.
  EXPECT_EQ(Ids(library.LoadAll<DataItem>("Items/b")), (std::vector<std::string>{"cherry"}));
  EXPECT_EQ(Ids(library.LoadAll<DataItem>("Tools")), (std::vector<std::string>{"axe"}));  // a derived type
  // The type filters as well as the folder: the records below Items are plain DataItems, so asking
  // for the derived DataTool matches none of them.
  EXPECT_TRUE(library.LoadAll<DataTool>("Items").empty());
  EXPECT_TRUE(library.LoadAll<DataItem>("Item").empty()) << "a folder name, not a prefix";
  // An empty folder name stands for the whole of records/, so axe is counted too, through its base
  // type.
  EXPECT_EQ(Ids(library.LoadAll<DataItem>("")).size(), 4u);

  const DataItem* banana = library.Find<DataItem>("banana");
  ASSERT_NE(banana, nullptr);
  EXPECT_EQ(banana->m_Title, "Banana");
  EXPECT_EQ(banana->m_Upgrade, library.Find<DataItem>("cherry"));  // a reference to a record read later
  // Follows the chain banana, cherry, apple, so a reference held by a referenced record must be
  // bound as well.
  EXPECT_EQ(banana->m_Upgrade->m_Upgrade, library.Find<DataItem>("apple"));
  const DataTool* axe = library.Find<DataTool>("axe");
  ASSERT_NE(axe, nullptr);
  // 2.5 has an exact binary form, so comparing floats with EXPECT_EQ is sound here; a value such
  // as 0.1 would need care with its type.
  EXPECT_EQ(axe->m_Power, 2.5f);
  EXPECT_EQ(axe->m_Template, library.FindTemplate("crate"));
  EXPECT_EQ(library.Find<DataTool>("apple"), nullptr) << "wrong type";
  EXPECT_EQ(library.FindRecord("nothing"), nullptr);
}

TEST(DataRecords, EveryProblemIsReportedWithFileAndPointer) {
  eng::DataLibrary library;
  // Load returns false but carries on past each bad file, which is why a single call can yield the
  // whole list below.
  EXPECT_FALSE(library.Load(datatest::FixtureDir("broken_records")));
  std::vector<std::string> lines;
  for (auto& e : library.Errors().List()) lines.push_back(e.ToString());
  // Sorting makes the comparison independent of the order in which problems are found. The
  // expected list must therefore be kept in byte order too: for wrong.json, /m_Price comes before
  // /m_Titel, and that before /m_Upgrade.
  std::sort(lines.begin(), lines.end());
  // Whole vectors are compared, so an additional error fails the test just as a missing one does.
  // A single file may add several lines, as wrong.json does with three.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "broken_records/records/A/mistyped.json: /m_Upgrade: record 'other' is a DataOther, not a DataItem",
                       "broken_records/records/A/typo.json: /type: unknown record type 'DataIten' (did you mean 'DataItem'?)",
                       "broken_records/records/A/wrong.json: /m_Price: value 5000 is out of range [0, 1000]",
                       "broken_records/records/A/wrong.json: /m_Titel: unknown field 'm_Titel' of DataItem (did you mean 'm_Title'?)",
                       "broken_records/records/A/wrong.json: /m_Upgrade: unknown record 'nothing': no file nothing.json below "
                       "broken_records/records",
                       "broken_records/records/B/component.json: /type: 'DataProbe' is not a record type",
                       "broken_records/records/B/list.json: /: expected a record {\"type\": ..., fields...}",
                       "broken_records/records/B/malformed.json: line 3, column 16: malformed JSON: syntax error while parsing "
                       "object key - unexpected ','; expected string literal",
                       "broken_records/records/B/same.json: record id 'same' is already used by broken_records/records/A/same.json",
                   }));
  // The good records are still there, for the checker to go on with.
  EXPECT_NE(library.Find<datatest::DataOther>("other"), nullptr);
}
