#pragma once

namespace qv {

// Called after every committed write. On the desktop SQLite's synchronous commit is already on
// disk when it returns, so there is nothing left to do. In the browser the database file lives in
// memory over IndexedDB: this starts copying it there, and the page counts the write as kept
// once IndexedDB's transaction completes.
void commitWritten();

}  // namespace qv
