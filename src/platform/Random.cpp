/*
 * Draws integers from Qt's global generator, or from a replacement function once one is set.
 */
#include "platform/Random.h"

#include <QRandomGenerator>

namespace {
std::function<int(int, int)> replacement;
}

int randomInRange(int low, int high)
{
    if (high < low)
        return low;
    if (replacement)
        return replacement(low, high);
    // bounded() leaves out its upper end; in 64 bits, adding 1 cannot overflow.
    return int(QRandomGenerator::global()->bounded(qint64(low), qint64(high) + 1));
}

void setRandomSource(std::function<int(int, int)> source)
{
    replacement = std::move(source);
}
