#pragma once

namespace tolm::content {

// Base of everything a content manager loads and owns. Assets are not copied.
class asset {
public:
    asset() = default;
    asset(asset const&) = delete;
    asset& operator=(asset const&) = delete;
    virtual ~asset() = default;

protected:
    asset(asset&&) = default;
    asset& operator=(asset&&) = default;
};

} // namespace tolm::content
