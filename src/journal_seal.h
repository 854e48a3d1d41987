// The seal of a save's journal: a keyed hash (HMAC-SHA256) with a secret key
// of this user's, kept in the editor's state directory, so that only a
// journal this user's editor wrote for a folder is ever acted on there.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <string>
#include <vector>

// The seal's size and the key's, in bytes.
const size_t journal_seal_size = 32;
const size_t journal_seal_key_size = 32;

// The key's file name in the user's state directory (src/user_state).
extern const char *const journal_seal_key_name;

// This user's key: read from the state directory, or made there (random
// bytes, a file of mode 600 that only this user may read) when there is
// none. A key file that is not a regular file of this user's, that others
// may read, or that is not journal_seal_key_size bytes is refused. Returns
// 0 with *key set, or -1 with *reason saying why (no key is then made).
int journal_seal_key(std::vector<Uint8> *key, std::string *reason);

// The seal of size bytes at data for the folder of that identity (the device
// and inode of the directory the journal serves), with key.
void journal_seal_compute(const std::vector<Uint8> &key, const Uint8 *data, size_t size,
                          unsigned long long device, unsigned long long inode,
                          Uint8 seal[journal_seal_size]);

// Whether two seals are the same, in a time that does not tell where they differ.
bool journal_seal_equal(const Uint8 a[journal_seal_size], const Uint8 b[journal_seal_size]);
