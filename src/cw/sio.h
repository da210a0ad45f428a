// The RS-232C driver: transmit and receive rings, a mover thread in place of the interrupt handler,
// RTS/DTR flow control, and the rate table of the two serial clock families.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/devices.h"
#include "platform/serialdev.h"

namespace kob {

// The serial clock: 2.4576 MHz on most machines, 1.9968 MHz on the 8 MHz family.
enum class sioclock { mhz2_4576, mhz1_9968 };

struct siorate {
  int divisor;  // of the baud-rate counter
  int baud;
};
// The rate of a rate index on a clock family; empty when the family cannot run that index.
std::optional<siorate> sio_rate(sioclock family, int index);

// The open parameters as the keyer passes them.
struct sioparam {
  int rate = 0;        // rate index 0 to 10 (RSX=)
  int txsize = 512;    // transmit ring
  int rxsize = 4096;   // receive ring
  uint8_t mode = 0x4E; // 8251 mode byte: 8 data bits, no parity, 1 stop bit
  int flow = 3;        // lines dropped when the receive ring fills: 2 DTR, 3 RTS and DTR, other RTS
};

// One serial port. The caller owns it; the mover thread runs from sio_open to sio_close.
struct sioport {
  sioport();
  sioport(const sioport&) = delete;
  sioport& operator=(const sioport&) = delete;
  ~sioport();

  // Settings, read by sio_open.
  sioclock family = sioclock::mhz2_4576;
  modemctl* modem = nullptr;  // where flow control goes; null: the device's own lines

  // Driver state. The lock stands for masked interrupts: every shared position is changed under it.
  std::mutex lock;
  std::unique_ptr<serialdev> dev;
  modemctl* lines = nullptr;
  std::vector<uint8_t> tx;
  std::vector<uint8_t> rx;
  size_t txread = 0, txwrite = 0;  // txread belongs to the mover, txwrite to the program
  size_t rxread = 0, rxwrite = 0;  // rxwrite belongs to the mover, rxread to the program
  bool transmitting = false;
  bool flowstopped = false;
  bool brk = false;      // a break arrived since the port was opened
  bool failed = false;   // the device reported an error; the rings stay as they are
  bool stopping = false;
  unsigned flowmask = 0;
  // Readable while received bytes wait (an event fd the mover signals): the key waits of the
  // screen thread poll it, so a byte from the line wakes them at once.
  int arrived = -1;
  std::thread mover;
};

// Opens the device named by KOB_SERIAL (default /dev/ttyS0): 0, or -1 when the rate index is above
// the family's limit or the device cannot be opened or set.
int sio_open(sioport& p, const sioparam& prm, const environment& env);
// The same on a device the caller provides.
int sio_open(sioport& p, const sioparam& prm, std::unique_ptr<serialdev> dev);
// Stops the mover and closes the device; what was not yet sent is dropped.
void sio_close(sioport& p);
// Queues a byte: 0, or -1 when the transmit ring is full (the byte is not queued) or the port is closed.
int sio_putc(sioport& p, uint8_t byte);
// The next received byte, or -1 when none waits.
int sio_getc(sioport& p);
// Drops what waits in the transmit ring, not yet given to the device.
void sio_drop(sioport& p);
// Received bytes waiting.
int sio_count(sioport& p);
// Whether a break arrived since the port was opened.
bool sio_break(sioport& p);
// Whether the device failed (a hang-up, an adapter unplugged) since the port was opened.
bool sio_failed(sioport& p);
// Empties the arrival signal; the bytes themselves stay for sio_getc.
void sio_arrived_clear(sioport& p);

}  // namespace kob
