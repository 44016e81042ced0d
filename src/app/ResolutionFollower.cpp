#include "app/ResolutionFollower.h"

#include "seal/SealComposition.h"

namespace qzs {

namespace {
int resolutionOf(const SealDesign& d)
{
    const QString& dpi = OutputControls().resolution;
    return d.isIncomplete(dpi) ? 0 : d.value(dpi);
}
} // namespace

void ResolutionFollower::settled()
{
    if (const int dpi = resolutionOf(m_seal.design()); dpi > 0)
        m_settledDpi = dpi;
}

bool ResolutionFollower::resolutionEdited(bool follow)
{
    const int now = resolutionOf(m_seal.design());
    if (!follow || now <= 0) {
        m_start.reset();
        m_scaled.reset();
        if (now > 0)
            m_settledDpi = now;
        return false;
    }
    // Still the lengths of the last step: the resolution goes on changing, from where it
    // began. Anything else (another edit, a load, an undo) starts a new change here.
    SealLengths current(m_seal);
    if (!m_start || !m_scaled || !current.sameLengths(*m_scaled)) {
        current.setDpi(m_settledDpi);
        m_start = current;
    }
    m_start->ScaleInto(m_seal, now);
    m_scaled = SealLengths(m_seal);
    m_settledDpi = now;
    return true;
}

} // namespace qzs
