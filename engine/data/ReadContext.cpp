/*
 * Keeps the place a load is reading as a file plus pointer segments, together with the instance,
 * object and path base that own the value. Scopes change this state and put it back on
 * destruction, so they must nest strictly. Work that needs the finished document is parked in a
 * map keyed by instance and field path. ResolveAll later recreates the place of each entry and
 * runs it, and object paths are then followed through the live tree by FindObject.
 */
#include "engine/data/ReadContext.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/data/JsonPointer.h"

namespace eng {
namespace {

// Gives at least one segment, so callers may index the first without a check. Empty pieces are
// kept: "A/" gives "A" and "". The views point into the text of `path`, which must outlive them.
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> out;
  while (true) {
    auto slash = path.find('/');
    out.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return out;
}

Object* LiveChild(const Object& parent, std::string_view name) {
  for (auto& child : parent.Children())
    if (child->Name() == name && !child->IsDestroyPending()) return child.get();
  return nullptr;
}

std::size_t LiveChildCount(const Object& parent, std::string_view name) {
  std::size_t n = 0;
  for (auto& child : parent.Children())
    if (child->Name() == name && !child->IsDestroyPending()) ++n;
  return n;
}

std::string ChildrenOf(const Object& o) {
  std::string out;
  for (auto& c : o.Children())
    if (!c->IsDestroyPending()) out += (out.empty() ? "" : ", ") + c->Name();
  return out.empty() ? "it has no children" : "children are: " + out;
}

}  // namespace

ReadContext::ReadContext(DataErrors& errors, const DataLibrary* library) : m_Errors(errors), m_Library(library) {}
ReadContext::~ReadContext() = default;

void ReadContext::Error(std::string message) {
  m_LastErrorFile = m_File;
  m_LastErrorPointer = Pointer();
  m_Errors.Add(m_File, m_LastErrorPointer, std::move(message));
}

bool ReadContext::FailedHere() const {
  if (m_LastErrorFile != m_File) return false;
  std::string here = Pointer();
  if (m_LastErrorPointer == here) return true;
  // The slash test keeps siblings apart: while reading "/list/1", an error at "/list/10" shares
  // the prefix but does not count, and one at "/list/1/x" does.
  return m_LastErrorPointer.size() > here.size() && m_LastErrorPointer.compare(0, here.size(), here) == 0 &&
         m_LastErrorPointer[here.size()] == '/';
}

std::string ReadContext::Pointer() const {
  if (m_Segments.empty()) return "/";
  std::string out;
  for (auto& s : m_Segments) out += "/" + s;
  return out;
}

ReadContext::Scope::Scope(ReadContext& ctx, std::string_view key) : m_Ctx(ctx) {
  ctx.m_Segments.push_back(JsonPointerSegment(key));
}
ReadContext::Scope::Scope(ReadContext& ctx, std::size_t index) : m_Ctx(ctx) {
  ctx.m_Segments.push_back(std::to_string(index));
}
ReadContext::Scope::~Scope() { m_Ctx.m_Segments.pop_back(); }

ReadContext::DocumentScope::DocumentScope(ReadContext& ctx, std::string file)
    : m_Ctx(ctx), m_File(std::move(ctx.m_File)), m_Segments(std::move(ctx.m_Segments)), m_OwnerDepth(ctx.m_OwnerDepth) {
  ctx.m_File = std::move(file);
  ctx.m_Segments.clear();
  // The segments now start empty, so the old depth would point past them; the owner itself stays
  // in place.
  ctx.m_OwnerDepth = 0;
}
ReadContext::DocumentScope::~DocumentScope() {
  m_Ctx.m_File = std::move(m_File);
  m_Ctx.m_Segments = std::move(m_Segments);
  m_Ctx.m_OwnerDepth = m_OwnerDepth;
}

ReadContext::OwnerScope::OwnerScope(ReadContext& ctx, const void* owner, Object* object, PathBase base)
    : m_Ctx(ctx), m_Owner(ctx.m_Owner), m_Object(ctx.m_Object), m_Base(ctx.m_Base), m_OwnerDepth(ctx.m_OwnerDepth) {
  ctx.m_Owner = owner;
  ctx.m_Object = object;
  ctx.m_Base = base;
  // Marks where the instance's own path begins. A component entered at "/objects/2/components/0"
  // keys its field as "/m_Speed", and so does the same component read from another file, which is
  // how a later layer finds the earlier entry.
  ctx.m_OwnerDepth = ctx.m_Segments.size();
}
ReadContext::OwnerScope::~OwnerScope() {
  m_Ctx.m_Owner = m_Owner;
  m_Ctx.m_Object = m_Object;
  m_Ctx.m_Base = m_Base;
  m_Ctx.m_OwnerDepth = m_OwnerDepth;
}

ReadContext::Key ReadContext::CurrentKey() const {
  std::string path;
  for (std::size_t i = std::min(m_OwnerDepth, m_Segments.size()); i < m_Segments.size(); ++i) path += "/" + m_Segments[i];
  return {m_Owner, std::move(path)};
}

void ReadContext::Defer(Resolver resolve) {
  // A replaced entry also takes a new sequence number, so it runs at the position of the later
  // read.
  m_Deferred.insert_or_assign(CurrentKey(),
                              Deferred{m_NextSequence++, m_File, m_Segments, m_Object, m_Base, std::move(resolve)});
}

void ReadContext::DeferAfter(Resolver then) {
  auto it = m_Deferred.find(CurrentKey());
  if (it == m_Deferred.end()) return;
  // The old resolver is moved into the closure before the assignment overwrites it. The entry
  // keeps its sequence, file and pointer, so the check reports at the same place.
  it->second.resolve = [first = std::move(it->second.resolve), then = std::move(then)](ReadContext& c) {
    first(c);
    then(c);
  };
}

void ReadContext::ForgetHere() {
  Key key = CurrentKey();
  const std::string& prefix = key.second;
  auto it = m_Deferred.lower_bound(key);
  while (it != m_Deferred.end() && it->first.first == key.first && it->first.second.compare(0, prefix.size(), prefix) == 0) {
    const std::string& path = it->first.second;
    // An entry that only shares the prefix is stepped over instead of ending the loop, because it
    // can sort between a field and its contents: "/a-b" comes after "/a" but before "/a/0".
    if (path.size() == prefix.size() || path[prefix.size()] == '/') it = m_Deferred.erase(it);
    else ++it;
  }
}

void ReadContext::ForgetOwner(const void* owner) {
  // The empty path sorts before every other, so this lands on the first entry of the owner.
  auto it = m_Deferred.lower_bound(Key{owner, std::string()});
  while (it != m_Deferred.end() && it->first.first == owner) it = m_Deferred.erase(it);
}

void ReadContext::ResolveAll() {
  // Resolvers may defer more work (a record read while resolving); keep going until none is left.
  while (!m_Deferred.empty()) {
    std::vector<Deferred> work;
    work.reserve(m_Deferred.size());
    for (auto& [key, d] : m_Deferred) work.push_back(std::move(d));
    // The map is emptied before any resolver runs, so work deferred meanwhile lands in a fresh map
    // and is picked up by the next round. Work already taken can no longer be replaced or
    // forgotten.
    m_Deferred.clear();
    // The map is ordered by instance address and path; sorting by sequence brings back the order
    // of reading.
    std::sort(work.begin(), work.end(), [](const Deferred& a, const Deferred& b) { return a.sequence < b.sequence; });
    for (auto& d : work) {
      DocumentScope doc(*this, d.file);
      // Set after the DocumentScope, which clears the segments on entry and restores the caller's
      // on exit.
      m_Segments = d.segments;
      m_OwnerDepth = m_Segments.size();
      OwnerScope owner(*this, nullptr, d.object, d.base);
      d.resolve(*this);
    }
  }
}

Object* ReadContext::FindObject(std::string_view path) {
  auto segments = SplitPath(path);
  Object* at = nullptr;
  std::size_t first = 0;
  // Only the first segment chooses the start. It is not consumed here, so the loop below still
  // handles the "." or "..".
  if (segments[0] == "." || segments[0] == "..") {
    if (!m_Object) {
      Error("relative object path '" + std::string(path) + "' where no object carries the field");
      return nullptr;
    }
    at = m_Object;
  } else if (m_Base.root) {
    at = m_Base.root;
  } else if (m_Base.sceneRoots) {
    for (Object* root : *m_Base.sceneRoots)
      if (root->Name() == segments[0] && !root->IsDestroyPending()) {
        at = root;
        break;
      }
    if (!at) {
      std::string names;
      for (Object* root : *m_Base.sceneRoots) names += (names.empty() ? "" : ", ") + root->Name();
      Error("no object '" + std::string(path) + "': the scene has no root object '" + std::string(segments[0]) + "'" +
            (names.empty() ? std::string() : "; roots are: " + names));
      return nullptr;
    }
    // The first segment was used up by naming the root. With a template root as base it stays 0,
    // and "A/B" begins at the child A of that root.
    first = 1;
  } else {
    Error("object path '" + std::string(path) + "' cannot be used here (no scene or template to start from)");
    return nullptr;
  }
  // Above a scene root lies the scene itself, whose children are the roots: "../Other" from a root
  // names another root.
  bool atScene = false;
  for (std::size_t i = first; i < segments.size(); ++i) {
    std::string_view s = segments[i];
    // A trailing slash is ignored, so "A/B/" equals "A/B"; an empty segment elsewhere is looked up
    // as a name.
    if (s == "." || (s.empty() && i + 1 == segments.size())) continue;
    if (s == "..") {
      // Letting a parentless object go up only when there are scene roots is what allows the root
      // lookup below to dereference them.
      if (atScene || (!at->Parent() && !m_Base.sceneRoots)) {
        std::string above = "the scene";
        if (!atScene) above.assign("'").append(at->Path()).append("', which has no parent");
        Error("object path '" + std::string(path) + "' goes above " + above);
        return nullptr;
      }
      if (at->Parent()) at = at->Parent();
      else atScene = true;
      continue;
    }
    Object* next = nullptr;
    if (atScene) {
      for (Object* root : *m_Base.sceneRoots)
        if (root->Name() == s && !root->IsDestroyPending()) next = root;
      if (!next) {
        Error("no object '" + std::string(path) + "': the scene has no root object '" + std::string(s) + "'");
        return nullptr;
      }
      atScene = false;
    } else {
      next = LiveChild(*at, s);
      if (!next) {
        Error("no object '" + std::string(path) + "': '" + at->Path() + "' has no child '" + std::string(s) + "'; " +
              ChildrenOf(*at));
        return nullptr;
      }
      // Two siblings of that name: the path would pick one by the order of the data, silently.
      if (const std::size_t n = LiveChildCount(*at, s); n > 1) {
        Error("object path '" + std::string(path) + "' is ambiguous: '" + at->Path() + "' has " + std::to_string(n) +
              " children named '" + std::string(s) + "'");
        return nullptr;
      }
    }
    at = next;
  }
  // A path such as ".." from a scene root ends here: `at` still holds that root, but the path has
  // left it.
  if (atScene) {
    Error("object path '" + std::string(path) + "' names the scene, not an object");
    return nullptr;
  }
  return at;
}

}  // namespace eng
