#pragma once

#include <cstddef>
#include <functional>

namespace kx {

// The cores this process may run on now (its affinity, which `taskset` sets), at least 1.
size_t CoresAvailable();

// The most threads a piece of shared work runs on: beyond this many, threads that stream
// through memory or fault pages in only fight over the memory bus and the page tables.
inline constexpr size_t kMostWorkThreads = 8;

// The threads that `count` units of work are shared over when `perThread` of them are
// worth a thread: one per `perThread`, at least 1, at most the cores the process may use
// and at most kMostWorkThreads.
size_t WorkThreads(size_t count, size_t perThread);

// Runs `piece(0)` .. `piece(pieces - 1)`, each once, on the calling thread and on up to
// `pieces - 1` threads of the process's worker pool, and returns when all are done. The
// pool's threads are started on first use, at most kMostWorkThreads - 1 of them, and
// reused by every later call, from any thread; a piece that finds no free worker (none
// could be started, or all are busy) is run by the caller. Pieces must not throw.
//
// The workers stop and are joined when the code that holds them is unloaded (at exit,
// or when the shared library that links this is closed). A child made by fork() starts
// a pool of its own, since its parent's workers do not exist in it.
void RunPieces(size_t pieces, const std::function<void(size_t piece)>& piece);

}  // namespace kx
