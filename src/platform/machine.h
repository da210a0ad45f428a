// The machine as the program sees it: the screen models it owns and the devices it is given.
#pragma once
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/devices.h"
#include "platform/graphics.h"
#include "platform/textscreen.h"
#include "platform/wakeups.h"

namespace kob {

struct devices {
  keyboard& kbd;
  mouse& mse;
  clock& clk;
  buzzer& bz;
  display& disp;
  environment& env;
};

struct machine {
  explicit machine(devices d)
      : kbd(d.kbd), mse(d.mse), clk(d.clk), bz(d.bz), disp(d.disp), env(d.env) {}
  machine(const machine&) = delete;
  machine& operator=(const machine&) = delete;

  textscreen scr;
  graphics gr;
  console con{scr};
  wakeups wake;  // what the key waits sleep until
  keyboard& kbd;
  mouse& mse;
  clock& clk;
  buzzer& bz;
  display& disp;
  environment& env;
};

}  // namespace kob
