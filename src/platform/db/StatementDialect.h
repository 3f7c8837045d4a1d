#pragma once

namespace db {

// The words a statement is written in. Most are the program's own, in words that both engines
// read alike or rendered by the connection's engine from the parts of a Select (see
// Engine::caselessKey), and they reach the engine as they stand. A statement given as text in
// the file's dialect (a report's or a window's record source, a test's own) is translated on
// its way to a server; one that the translation cannot read is refused (see ServerStatement).
enum class Dialect { Own, File };

} // namespace db
