#pragma once
// What the new-mail poll leaves in a row of ListView1 besides its three texts.
#include <Qt>

// The row's message number, kept so that the row opens its own file even when a number before it
// had no message file.
constexpr int MessageNumberRole = Qt::UserRole;
// Each cell's header bytes as decoded, kept so that a new list font character set shows them anew.
constexpr int HeaderBytesRole = Qt::UserRole + 1;
