#pragma once

#include <algorithm>

namespace tolm::utility {

// A value eased linearly from start to target over duration seconds; a
// duration of 0 or less takes effect at once.
template <typename T, typename Time>
class linear_eased {
public:
    T start{};
    T target{};
    T value{};
    Time elapsed{};
    Time duration{};

    // Starts a change from the current value.
    void set(T new_target, Time new_duration) {
        start = value;
        target = new_target;
        duration = new_duration;
        elapsed = Time(0);
        update(Time(0));
    }

    void update(Time dt) {
        elapsed += dt;
        if (!(duration > Time(0))) {
            value = target;
            return;
        }
        Time const t = std::clamp(elapsed / duration, Time(0), Time(1));
        value = start * (Time(1) - t) + target * t;
    }
};

} // namespace tolm::utility
