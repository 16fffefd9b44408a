#pragma once

namespace nomvex::test {

// A TCP port on 127.0.0.1 that nothing listens on at this moment, for a server a test starts;
// 0 when none could be had. Another program may take it before the server does.
int FreeLoopbackPort();

}  // namespace nomvex::test
