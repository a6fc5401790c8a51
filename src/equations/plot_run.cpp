// Not built yet: placeholder so the program links.
#include "equations/plot_run.h"

namespace quorvantix {

PlotRunState plotRun;
void RunPlot() {}
void PlotLineEnd(std::int16_t, std::int16_t) {}

}  // namespace quorvantix
