// Named shared memory that two processes of the engine open by the same name.
#pragma once

#include <cstddef>

struct SHARED_SECTION {
  void* view = nullptr;  // the mapped memory, null when none
  size_t size = 0;
  bool owner = false;    // this process created the name and removes it
  char name[64] = {};
};

// SECTION_FAILED: the name could not be created or opened; SECTION_MAP_FAILED: it was opened but
// has another size than asked for, or could not be mapped.
enum : int { SECTION_OK = 0, SECTION_EXISTS = 1, SECTION_FAILED = -1, SECTION_MAP_FAILED = -2 };

// Creates the section exclusively (readable and writable by this user only), zero-filled.
// SECTION_EXISTS when the name is taken; errno_out gets the system's error on failure.
int section_create(const char* name, size_t size, SHARED_SECTION* out, int* errno_out);
// Memory of this process alone, zero-filled, released by section_close; no name.
int section_create_private(size_t size, SHARED_SECTION* out, int* errno_out);
// Maps an existing section of exactly that size for reading and writing; never creates one.
int section_attach(const char* name, size_t size, SHARED_SECTION* out, int* errno_out);
// Maps an existing section of exactly that size for reading only.
int section_open_readonly(const char* name, size_t size, SHARED_SECTION* out, int* errno_out);
// Unmaps the view; the creator also removes the name. Returns false when unmapping failed.
bool section_close(SHARED_SECTION* s);
// Removes a name left behind by an earlier process.
void section_remove_name(const char* name);
// Removes the names of every section this process created (exit and crash handlers).
void section_remove_own_names();
// Removes this user's sections named prefix and a process id whose process is gone.
void section_remove_orphans(const char* prefix);
