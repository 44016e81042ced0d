#pragma once
// The five image effects of a generated seal. Every effect leaves the pixels exactly
// as they are at its default setting, so an untouched design costs nothing here.
#include <QImage>

namespace qzs {

struct EffectSettings {
    int gaussianBlur = 0; // 0..20: blur radius in pixels (sigma = radius / 2)
    int lightness = 0;    // 0..255: added to every channel
    int contrast = 0;     // -500..500: percent of stretch around mid-grey
    int saturation = -1;  // -256..254: slider position; shown as position + 1
    int sponge = 0;       // 0..20: pixels scattered up to this distance, a soaked-ink look

    bool isIdentity() const
    {
        return gaussianBlur == 0 && lightness == 0 && contrast == 0 && saturation == -1 && sponge == 0;
    }
};

// Applies the effects in the processor's order: blur, lightness, contrast, saturation,
// sponge. The image is converted to RGB32 when it is not already.
void ApplyEffects(QImage& image, const EffectSettings& settings);

void GaussianBlur(QImage& image, int radius);
void AdjustLightness(QImage& image, int amount);
void AdjustContrast(QImage& image, int percent);
void AdjustSaturation(QImage& image, int position);
void Sponge(QImage& image, int amount);

} // namespace qzs
