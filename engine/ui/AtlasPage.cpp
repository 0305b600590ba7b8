#include "engine/ui/AtlasPage.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

namespace eng::ui {

namespace {
std::atomic<std::uint64_t> g_NextPageId{1};
constexpr int kSharedPageSize = 2048;

std::vector<std::unique_ptr<AtlasPage>>& SharedPages() {
  static std::vector<std::unique_ptr<AtlasPage>> pages;
  return pages;
}
}  // namespace

AtlasPage& AtlasPage::Allocate(int w, int h, int pad, glm::ivec2& at) {
  auto& pages = SharedPages();
  if (pages.empty() || !pages.back()->Place(w, h, pad, at)) {
    pages.push_back(std::make_unique<AtlasPage>(std::max(kSharedPageSize, std::max(w, h) + 2 * pad), true));
    pages.back()->Place(w, h, pad, at);
  }
  return *pages.back();
}

std::size_t AtlasPage::SharedPageCount() { return SharedPages().size(); }

void AtlasPage::ReleaseShared() { SharedPages().clear(); }

AtlasPage::AtlasPage(int size, bool mipmapped)
    : m_Size(size), m_Mipmapped(mipmapped), m_Id(g_NextPageId++), m_Pixels(std::size_t(size) * size * 4, 0) {
  // Transparent white, so filtering at the edges of a picture never darkens it.
  for (std::size_t i = 0; i < m_Pixels.size(); i += 4) m_Pixels[i] = m_Pixels[i + 1] = m_Pixels[i + 2] = 255;
}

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
  m_ShelfHeight = std::max(m_ShelfHeight, ph);
  return true;
}

void AtlasPage::Blit(glm::ivec2 at, int w, int h, const std::uint8_t* rgba) {
  // Pictures come top row first; texture rows go bottom up.
  for (int y = 0; y < h; ++y)
    std::memcpy(&m_Pixels[(std::size_t(at.y + h - 1 - y) * m_Size + at.x) * 4], rgba + std::size_t(y) * w * 4, std::size_t(w) * 4);
  ++m_Version;
}

}  // namespace eng::ui
