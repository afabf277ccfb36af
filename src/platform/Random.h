#pragma once

#include <functional>

/// A random number from \a low to \a high, both included; \a low when the bounds are the wrong way round.
int randomInRange(int low, int high);

/// Puts \a source in the place of the system's; an empty function brings that back. Not while a job runs.
void setRandomSource(std::function<int(int low, int high)> source);
