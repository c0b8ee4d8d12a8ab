#pragma once

// The coroutine handle and awaiters under one name for every C++ library we build with: the
// browser build's libc++ still keeps them under std::experimental, where the compiler finds
// them as well.
#if __has_include(<coroutine>)
#include <coroutine>
namespace qv::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace qv::coro
#else
#include <experimental/coroutine>
namespace qv::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace qv::coro
#endif
