// A file the page made itself, offered as the web view's own download: the shell saves it in the
// download folder and reports where it went, or that it did not.
import { awaitPageDownload, type PageDownloadOutcome } from "../bridge";

/** Null outside the shell, where nobody reports the download's end. */
export interface OfferedDownload {
  outcome: Promise<PageDownloadOutcome> | null;
}

export function offerDownload(blob: Blob, fileName: string): OfferedDownload {
  const address = URL.createObjectURL(blob);
  // Waiting starts before the click, so a report however quick is never missed.
  const waiting = awaitPageDownload(address);
  try {
    const link = document.createElement("a");
    link.href = address;
    link.download = fileName;
    link.rel = "noopener";
    document.body.append(link);
    link.click();
    link.remove();
  } catch (error) {
    waiting?.forget();
    throw error;
  } finally {
    // The web view reads the address after the click returns, so it is released a little later.
    setTimeout(() => URL.revokeObjectURL(address), 30_000);
  }
  return { outcome: waiting?.outcome ?? null };
}
