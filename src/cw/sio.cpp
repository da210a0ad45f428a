// The RS-232C driver: rings, flow control, and the mover thread that does the interrupt handler's work.
#include "cw/sio.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <functional>

#include "platform/sigthread.h"

namespace kob {
namespace {

// The lines that flow control drops, by flow code (as the 8251 command bits of the old driver).
unsigned flowmask_of(int flow) {
  switch (flow) {
    case 2:
      return modemline::dtr;
    case 3:
      return modemline::rts | modemline::dtr;
    default:
      return modemline::rts;
  }
}

size_t waiting(size_t write, size_t read, size_t size) {
  return write >= read ? write - read : write + size - read;
}

// Held back at more than 15/16 of the ring, let go again at 3/4.
size_t stop_above(size_t size) { return size - size / 16; }
size_t restart_at(size_t size) { return size - size / 4; }

// The mover works on the device it was started with: sio_close takes the port's device away only
// after the mover has ended.
void receive(sioport& p, serialdev& dev) {
  std::array<uint8_t, 256> buf;
  bool brk = false;
  int n = dev.read(buf.data(), static_cast<int>(buf.size()), brk);
  std::lock_guard<std::mutex> g(p.lock);
  if (n < 0) {
    p.failed = true;
    if (p.arrived >= 0) eventfd_write(p.arrived, 1);  // the screen thread sees the failure
    return;
  }
  if (n > 0 && p.arrived >= 0) eventfd_write(p.arrived, 1);
  if (brk) p.brk = true;
  size_t size = p.rx.size();
  for (int i = 0; i < n; ++i) {
    size_t next = (p.rxwrite + 1) % size;
    if (next == p.rxread) continue;  // full: the byte is dropped
    p.rx[p.rxwrite] = buf[static_cast<size_t>(i)];
    p.rxwrite = next;
    if (!p.flowstopped && waiting(p.rxwrite, p.rxread, size) > stop_above(size)) {
      p.lines->drop(p.flowmask);
      p.flowstopped = true;
    }
  }
}

void transmit(sioport& p, serialdev& dev) {
  std::lock_guard<std::mutex> g(p.lock);
  size_t size = p.tx.size();
  if (p.txread != p.txwrite) {
    size_t run = p.txwrite > p.txread ? p.txwrite - p.txread : size - p.txread;
    int n = dev.write(&p.tx[p.txread], static_cast<int>(run));
    if (n < 0) {
      p.failed = true;
      return;
    }
    p.txread = (p.txread + static_cast<size_t>(n)) % size;
  }
  if (p.txread == p.txwrite) p.transmitting = false;
}

void mover(sioport& p, serialdev& dev) {
  for (;;) {
    unsigned want = 0;
    {
      std::lock_guard<std::mutex> g(p.lock);
      if (p.stopping) return;
      // A failed device is no longer watched (it would report its error at once, for ever);
      // the mover then only waits to be stopped.
      if (!p.failed) want = sioready::read | (p.transmitting ? sioready::write : 0);
    }
    int got = dev.wait(want, -1);
    if (got < 0) {
      std::lock_guard<std::mutex> g(p.lock);
      p.failed = true;
      continue;
    }
    if (got & sioready::read) receive(p, dev);
    if (got & sioready::write) transmit(p, dev);
  }
}

}  // namespace

sioport::sioport() : arrived(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

sioport::~sioport() {
  sio_close(*this);
  if (arrived >= 0) ::close(arrived);
}

void sio_arrived_clear(sioport& p) {
  eventfd_t v;
  if (p.arrived >= 0) eventfd_read(p.arrived, &v);
}

int sio_open(sioport& p, const sioparam& prm, const environment& env) {
  if (!sio_rate(p.family, prm.rate)) return -1;
  std::string path = env.get("KOB_SERIAL").value_or("/dev/ttyS0");
  std::unique_ptr<serialdev> dev = serial_open(path);
  if (!dev) return -1;
  return sio_open(p, prm, std::move(dev));
}

int sio_open(sioport& p, const sioparam& prm, std::unique_ptr<serialdev> dev) {
  std::optional<siorate> rate = sio_rate(p.family, prm.rate);
  if (!rate || !dev || prm.txsize < 2 || prm.rxsize < 2) return -1;
  // The two low bits of the mode byte are always the x16 clock factor.
  uint8_t mode = static_cast<uint8_t>((prm.mode & ~3) | 2);
  // A refused open leaves a port that is already open as it was.
  if (dev->setline(rate->baud, mode) != 0) return -1;
  sio_close(p);

  p.dev = std::move(dev);
  p.lines = p.modem ? p.modem : &p.dev->lines();
  p.tx.assign(static_cast<size_t>(prm.txsize), 0);
  p.rx.assign(static_cast<size_t>(prm.rxsize), 0);
  p.txread = p.txwrite = p.rxread = p.rxwrite = 0;
  p.transmitting = p.flowstopped = p.brk = p.failed = p.stopping = false;
  p.flowmask = flowmask_of(prm.flow);
  // Transmitter and receiver on with DTR and RTS up, as the command byte 0x27 did.
  p.lines->raise(modemline::dtr | modemline::rts);
  serialdev& d = *p.dev;
  p.mover = quiet_thread([&p, &d] { mover(p, d); });
  return 0;
}

void sio_close(sioport& p) {
  {
    std::lock_guard<std::mutex> g(p.lock);
    // Not open, or another thread is closing it now.
    if (!p.dev || p.stopping) return;
    p.stopping = true;
    p.dev->wake();
  }
  if (p.mover.joinable()) p.mover.join();
  std::unique_ptr<serialdev> gone;
  {
    // Taken under the lock: a sio_putc of another thread sees either the device or none.
    std::lock_guard<std::mutex> g(p.lock);
    gone = std::move(p.dev);
    p.lines = nullptr;
    p.txread = p.txwrite = p.rxread = p.rxwrite = 0;
    p.transmitting = p.flowstopped = false;
  }
}

int sio_putc(sioport& p, uint8_t byte) {
  std::lock_guard<std::mutex> g(p.lock);
  if (!p.dev || p.stopping) return -1;
  size_t next = (p.txwrite + 1) % p.tx.size();
  if (next == p.txread) return -1;
  p.tx[p.txwrite] = byte;
  p.txwrite = next;
  // The wake goes out under the lock, so the device cannot be closed between.
  if (!p.transmitting) {
    p.transmitting = true;
    p.dev->wake();
  }
  return 0;
}

void sio_drop(sioport& p) {
  std::lock_guard<std::mutex> g(p.lock);
  p.txwrite = p.txread;
}

int sio_getc(sioport& p) {
  std::lock_guard<std::mutex> g(p.lock);
  if (!p.dev || p.rxread == p.rxwrite) return -1;
  size_t size = p.rx.size();
  uint8_t b = p.rx[p.rxread];
  p.rxread = (p.rxread + 1) % size;
  if (p.flowstopped && waiting(p.rxwrite, p.rxread, size) <= restart_at(size)) {
    p.lines->raise(p.flowmask);
    p.flowstopped = false;
  }
  return b;
}

int sio_count(sioport& p) {
  std::lock_guard<std::mutex> g(p.lock);
  if (!p.dev) return 0;
  return static_cast<int>(waiting(p.rxwrite, p.rxread, p.rx.size()));
}

bool sio_break(sioport& p) {
  std::lock_guard<std::mutex> g(p.lock);
  return p.brk;
}

bool sio_failed(sioport& p) {
  std::lock_guard<std::mutex> g(p.lock);
  return p.failed;
}

}  // namespace kob
