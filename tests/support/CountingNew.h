// For the executables that prove a path does not allocate: linking CountingNew.cpp replaces the global operator new
// of the whole executable with one that counts.
#pragma once

// Allocations made through operator new since the program started, and blocks given back through operator delete.
long AllocationCount();
long DeallocationCount();
