import { ZOOM_MAX, ZOOM_MIN, type PreviewZoom } from "./usePreviewZoom";
import "../ui/quietButton.css";

export function ZoomControls({ zoom, forText = false }: { zoom: PreviewZoom; forText?: boolean }) {
  return (
    <div className="agent-file-preview-zoom" role="group" aria-label={forText ? "预览字号" : "预览缩放"}>
      <button
        type="button"
        className="quiet-button"
        aria-label="缩小预览"
        disabled={zoom.percent <= ZOOM_MIN}
        onClick={zoom.decrease}
      >
        −
      </button>
      <span className="agent-file-preview-percent" aria-label="缩放比例">
        {Math.round(zoom.percent)}%
      </span>
      <button
        type="button"
        className="quiet-button"
        aria-label="放大预览"
        disabled={zoom.percent >= ZOOM_MAX}
        onClick={zoom.increase}
      >
        ＋
      </button>
      {!forText && (
        <button type="button" className="quiet-button" aria-pressed={zoom.fit} onClick={zoom.setFit}>
          适应宽度
        </button>
      )}
      <button type="button" className="quiet-button" onClick={zoom.reset}>
        100%
      </button>
    </div>
  );
}
