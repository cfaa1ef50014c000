#pragma once
// Owners of what GLib and GMime hand out: a reference to an object, a string from g_malloc.
#include <gmime/gmime.h>

#include <memory>

namespace mime {

struct ObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
template <typename T> using Owned = std::unique_ptr<T, ObjectUnref>;

struct GFree {
    void operator()(char* text) const { g_free(text); }
};
using GText = std::unique_ptr<char, GFree>;

} // namespace mime
