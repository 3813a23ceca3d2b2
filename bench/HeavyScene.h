// The frame benchmark's heavy scene (bench/FrameBench.cpp), run as the director's scene on a
// screen of width x height pixels, for the benchmarks of the other backends.
#pragma once

void buildHeavyScene(int width, int height);
