export {
  OnboardingTour,
  type HintObservation,
  type OnboardingAvailability,
  type OnboardingTourProps,
} from "./OnboardingTour";
export { onboardingKey, parseOnboardingRecord, type HintKind, type OnboardingRecord } from "./onboardingRecord";
export { placeOnboardingCard, type Box, type CardPlacement } from "./placement";
export { isTargetVisible, visibleBounds } from "./visibility";
export { tourReady } from "./tourReadiness";
export { watchOnboardingLayout } from "./watchOnboardingLayout";
