#pragma once

namespace tolm::game::world::physics {

// What physics knows an object of the world by.
class object_data {
public:
    virtual ~object_data() = default;
};

// A thing, by its entity id.
class thing_object_data : public object_data {
public:
    explicit thing_object_data(int thing) : thing(thing) {}

    int thing;
};

// A surface of the level, by the sector that holds it and its own index.
class surface_object_data : public object_data {
public:
    surface_object_data() = default;
    surface_object_data(int sector, int surface) : sector(sector), surface(surface) {}

    int sector = -1;
    int surface = -1;
};

} // namespace tolm::game::world::physics
