// The node's lines sorted into spots, window lines and refusals.
#include "cluster/clusterfeed.h"

namespace kob {

void clusterfeed::keep(std::string text) {
  if (texts.size() >= cluster_textmax) texts.pop_front();
  texts.push_back(std::move(text));
  ++textversion;
}

void clusterfeed::line(std::string_view l, int64_t now) {
  spotread r = spot_read(l);
  counts.count(r);
  if (r.kind == linekind::spot) spots.add(r.s, now);
  else if (r.kind == linekind::text) keep(cluster_textline(l, cluster_textwidth));
}

void clusterfeed::echo(std::string_view command) { keep("> " + cluster_textline(command, cluster_textwidth - 2)); }

}  // namespace kob
