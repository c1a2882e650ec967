#pragma once
// Wheel input as whole notches. Angle deltas add up until they make a notch of 120, so the
// many small events of a touchpad swipe or a fine-wheel mouse move as far as one notch per
// 120, not one step each; events without a vertical part (a sideways tilt or swipe, the
// empty event that ends a swipe) move nothing.
class QWheelEvent;

class CWheelSteps
{
public:
    static constexpr int kNotch = 120;

    // The whole notches this event completes: positive away from the user (up), negative
    // towards the user (down).
    int Add(const QWheelEvent* e);
    int Add(int angleDeltaY);

private:
    int m_rest = 0;
};
