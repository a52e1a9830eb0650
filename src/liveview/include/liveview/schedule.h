#pragma once

// When a long count shows how far it has got: half a second after the
// start, then every quarter of a second, on times counted from the start,
// so that a drawing that came late does not move the next ones, and a
// drawing held up past its time is not made up for.
constexpr long FirstFrameAfterMilliseconds = 500;
constexpr long FrameEveryMilliseconds = 250;

// How long after the start the next drawing is due, where the count has run
// for the milliseconds given.
long NextFrameDue(long elapsedMilliseconds);
