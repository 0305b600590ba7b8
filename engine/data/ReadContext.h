#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/data/DataError.h"

namespace eng {

class DataLibrary;
class Object;

// Where absolute object paths start: the root of the template instance being built, or the root
// objects of a scene.
struct PathBase {
  Object* root = nullptr;
  const std::vector<Object*>* sceneRoots = nullptr;
};

// State shared by everything that reads one load (a scene, a template instance, the records): the
// file and JSON pointer being read, so every error names them; the object whose fields are being
// read; and the references to resolve once the whole document exists.
class ReadContext {
 public:
  ReadContext(DataErrors& errors, const DataLibrary* library);
  ~ReadContext();
  ReadContext(const ReadContext&) = delete;
  ReadContext& operator=(const ReadContext&) = delete;

  const DataLibrary* Library() const { return m_Library; }
  DataErrors& Errors() { return m_Errors; }

  // An error at the value being read.
  void Error(std::string message);
  std::size_t ErrorCount() const { return m_Errors.Count(); }
  // True when the last error was reported at the value being read or inside it: a value that could
  // not be read is not also checked against its range.
  bool FailedHere() const;
  const std::string& File() const { return m_File; }
  // The JSON pointer of the value being read ("/objects/2/components/0/m_Speed").
  std::string Pointer() const;

  // Enters a key or a list element of the value being read.
  class Scope {
   public:
    Scope(ReadContext& ctx, std::string_view key);
    Scope(ReadContext& ctx, std::size_t index);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    ReadContext& m_Ctx;
  };

  // Switches to another file (a template's layer), starting at its root; restores on exit.
  class DocumentScope {
   public:
    DocumentScope(ReadContext& ctx, std::string file);
    ~DocumentScope();
    DocumentScope(const DocumentScope&) = delete;
    DocumentScope& operator=(const DocumentScope&) = delete;

   private:
    ReadContext& m_Ctx;
    std::string m_File;
    std::vector<std::string> m_Segments;
    std::size_t m_OwnerDepth;
  };

  // The instance whose fields are read next (a component or a record) and the object carrying
  // them. Deferred references are keyed by the instance and the field's path inside it, so a later
  // layer that sets the same field replaces what an earlier layer asked for.
  class OwnerScope {
   public:
    OwnerScope(ReadContext& ctx, const void* owner, Object* object, PathBase base);
    ~OwnerScope();
    OwnerScope(const OwnerScope&) = delete;
    OwnerScope& operator=(const OwnerScope&) = delete;

   private:
    ReadContext& m_Ctx;
    const void* m_Owner;
    Object* m_Object;
    PathBase m_Base;
    std::size_t m_OwnerDepth;
  };

  Object* CurrentObject() const { return m_Object; }

  // Work that needs the whole document (object paths, record ids): it runs in ResolveAll with the
  // file, pointer and object of the place it was read, so its errors name that place. Replaces
  // the work deferred earlier for the same field of the same instance.
  using Resolver = std::function<void(ReadContext&)>;
  void Defer(Resolver resolve);
  // Runs `then` right after the resolver deferred for the value being read (a check of what it
  // resolved to); nothing when no resolver is waiting there.
  void DeferAfter(Resolver then);
  // Drops deferred work for the value being read and everything inside it (a list being replaced).
  void ForgetHere();
  // Drops deferred work for every field of an instance (an object removed by a patch).
  void ForgetOwner(const void* owner);
  // Runs every deferred resolver in the order they were read, then forgets them.
  void ResolveAll();

  // Follows an object path from the current object: "." is the object itself, "./A/B" goes down,
  // "../X" up then down; a path without a leading "." starts at the base. Reports an error and
  // returns nullptr when the path leads nowhere.
  Object* FindObject(std::string_view path);

 private:
  struct Deferred {
    std::uint64_t sequence;
    std::string file;
    std::vector<std::string> segments;
    Object* object;
    PathBase base;
    Resolver resolve;
  };
  using Key = std::pair<const void*, std::string>;
  Key CurrentKey() const;

  DataErrors& m_Errors;
  const DataLibrary* m_Library;
  std::string m_File;
  std::vector<std::string> m_Segments;
  const void* m_Owner = nullptr;
  std::size_t m_OwnerDepth = 0;
  Object* m_Object = nullptr;
  PathBase m_Base;
  std::string m_LastErrorFile, m_LastErrorPointer;
  std::map<Key, Deferred> m_Deferred;
  std::uint64_t m_NextSequence = 0;
};

}  // namespace eng
