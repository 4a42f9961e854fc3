import { useCallback, useState } from "react";

export const ZOOM_STEPS = [25, 50, 75, 100, 125, 150, 200, 300, 400] as const;
export const ZOOM_MIN = 25;
export const ZOOM_MAX = 400;

export type ZoomState = "fit" | number;

export function zoomIn(percent: number): number {
  return ZOOM_STEPS.find((step) => step > percent + 0.1) ?? ZOOM_MAX;
}

export function zoomOut(percent: number): number {
  return [...ZOOM_STEPS].reverse().find((step) => step < percent - 0.1) ?? ZOOM_MIN;
}

/** Zoom by fixed steps; "fit" follows the content's fit percent. */
export function usePreviewZoom(fitPercent: number) {
  const [zoom, setZoom] = useState<ZoomState>("fit");
  const percent = zoom === "fit" ? fitPercent : zoom;
  return {
    percent,
    fit: zoom === "fit",
    setFit: useCallback(() => setZoom("fit"), []),
    reset: useCallback(() => setZoom(100), []),
    increase: () => setZoom(zoomIn(percent)),
    decrease: () => setZoom(zoomOut(percent)),
  };
}

export type PreviewZoom = ReturnType<typeof usePreviewZoom>;
