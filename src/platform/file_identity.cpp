#include "platform/file_identity.h"
#include <sys/stat.h>
#include <climits>
#include "platform/files.h"

// The device and file number of the file a name finds; false when there is none.
static bool IdentityOf(const char* name, dev_t* device, ino_t* number) {
  char found[PATH_MAX];
  if (!FindExistingFile(name, found, sizeof found)) return false;
  struct stat st;
  if (stat(found, &st) != 0) return false;
  *device = st.st_dev;
  *number = st.st_ino;
  return true;
}

bool NamesSameFile(const char* a, const char* b) {
  dev_t da, db;
  ino_t na, nb;
  if (!IdentityOf(a, &da, &na) || !IdentityOf(b, &db, &nb)) return false;
  return da == db && na == nb;
}
