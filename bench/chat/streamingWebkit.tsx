// The streaming scenario of streamingBench.tsx in a browser page, for WebKit (webkit.mjs loads it in
// WebKitGTK's MiniBrowser and calls `window.tessaryStreaming`). Each delta is applied in an animation frame
// and timed from its draw to the end of that frame's rendering update (style, layout and paint), read
// by a message posted from the frame: its task runs once the update is done.
import "../../web/src/styles/base.css";
import "../../web/src/styles/screens.css";
import "../../web/src/workspace/chrome/chrome.css";
import "../../web/src/workspace/chat/chat.css";

import type { ReactNode } from "react";

import { ConversationCanvas } from "../../web/src/ui/frame/framePieces";
import { deltasOf, openStream, REPLY_KINDS, sizesFor, type ListKind } from "./streamingScenario";

/** Per-delta times in ms: the list's draw; then the layout read that follows the end; the whole frame. */
export interface FrameTimes {
  draw: number[];
  layout: number[];
  frame: number[];
}

export interface StreamingPage {
  /** Streams `count` deltas (all by default) of reply `kind` (an index of REPLY_KINDS) into one list. */
  runStream(kind: number, list: ListKind, count?: number): Promise<FrameTimes>;
  readonly kinds: readonly string[];
  readonly deltas: number;
}

declare global {
  interface Window {
    tessaryStreaming?: StreamingPage;
  }
}

const sizes = sizesFor(new URLSearchParams(location.search).get("quick") === "1");
const channel = new MessageChannel();

// The conversation canvas fills the window as in the workspace: the chat list finds its scroller there
// and draws only the rows near the visible part.
const host = document.createElement("div");
host.style.cssText = "height: 100vh; display: grid; grid-template-rows: minmax(0, 1fr);";
document.body.style.margin = "0";
document.body.appendChild(host);
const inCanvas = (list: ReactNode) => <ConversationCanvas>{list}</ConversationCanvas>;

function nextFrame(draw: () => void): Promise<[number, number, number]> {
  return new Promise((resolve) =>
    requestAnimationFrame(() => {
      const start = performance.now();
      draw();
      const drawn = performance.now();
      // Follow the end, as the conversation does while a reply streams; reading its height lays it out.
      const canvas = host.querySelector<HTMLElement>(".tsw-conversation-canvas")!;
      canvas.scrollTo({ top: canvas.scrollHeight, behavior: "instant" });
      const laidOut = performance.now();
      channel.port2.onmessage = () => resolve([drawn - start, laidOut - drawn, performance.now() - start]);
      channel.port1.postMessage(null);
    }),
  );
}

window.tessaryStreaming = {
  kinds: REPLY_KINDS.map((kind) => kind.name),
  deltas: sizes.deltas,
  async runStream(kind, list, count) {
    const deltas = deltasOf(REPLY_KINDS[kind]!.piece, sizes).slice(0, count);
    const stream = openStream(list, sizes, host, inCanvas);
    const times: FrameTimes = { draw: [], layout: [], frame: [] };
    try {
      for (const delta of deltas) {
        stream.stage(delta);
        const [draw, layout, frame] = await nextFrame(() => stream.draw());
        times.draw.push(draw);
        times.layout.push(layout);
        times.frame.push(frame);
      }
    } finally {
      stream.close();
    }
    return times;
  },
};
