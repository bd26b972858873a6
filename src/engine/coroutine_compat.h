#pragma once
// The coroutine support library under its standard names. The standard library of the
// browser build still ships it as <experimental/coroutine>, in std::experimental; there its
// names are brought into std, where the routines look for them.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
