/*
 * Fills a thing's main component from its template by plain member copies, so a new thing starts
 * with its own values but shares the template's assets through the same pointers.
 */
#include "game/world/components/thing.hpp"

namespace tolm::game::world::components {

// Members absent from this list, the run-time part, keep the defaults of the class, such as -1 for
// attached_thing. The frames are copied into the thing's own vector.
thing::thing(content::assets::thing_template const& tpl)
    : sector(tpl.sector), position(tpl.position), actorflags(tpl.actorflags), angvel(tpl.angvel),
      attach_flags(tpl.attach_flags), cog(tpl.cog), collide(tpl.collide), creatething(tpl.creatething),
      damage(tpl.damage), damageclass(tpl.damageclass), explode(tpl.explode), eyeoffset(tpl.eyeoffset),
      thingflags(tpl.flags), fleshhit(tpl.fleshhit), frames(tpl.frames), headpitch(tpl.headpitch),
      health(tpl.health), height(tpl.height), jumpspeed(tpl.jumpspeed), light(tpl.light),
      lightintensity(tpl.lightintensity), lightoffset(tpl.lightoffset), mass(tpl.mass),
      maxheadpitch(tpl.maxheadpitch), maxhealth(tpl.maxhealth), maxlight(tpl.maxlight),
      maxrotthrust(tpl.maxrotthrust), maxrotvel(tpl.maxrotvel), maxthrust(tpl.maxthrust), maxvel(tpl.maxvel),
      mindamage(tpl.mindamage), minheadpitch(tpl.minheadpitch), model3d(tpl.model3d), move(tpl.move),
      movesize(tpl.movesize), orient(tpl.orient), physflags(tpl.physflags), puppet(tpl.puppet),
      rotthrust(tpl.rotthrust), size(tpl.size), soundclass(tpl.soundclass), sprite(tpl.sprite),
      thrust(tpl.thrust), timer(tpl.timer), type(tpl.type), typeflags(tpl.typeflags), vel(tpl.vel) {}

// Reads nothing from the stream, matching serialize, which writes nothing; reading here would take
// bytes that belong to whatever follows.
thing::thing(io::deserialization_constructor_tag, io::binary_input_stream&) {}

} // namespace tolm::game::world::components
