import type { RunEvent } from "../protocol/records";
import { runEvent } from "./fixtures";

export const utf8 = (text: string): Uint8Array => new TextEncoder().encode(text);

export function frameOf(event: RunEvent, separator = "\n\n"): string {
  return `event: ${event.type}\ndata: ${JSON.stringify(event)}${separator}`;
}

/** A complete inline run with mixed-script deltas, a tool call and a plan. */
export function inlineRunEvents(runId = "run-1"): RunEvent[] {
  const o = { run_id: runId };
  return [
    runEvent("run.started", 1, {}, o),
    runEvent("status.updated", 2, { message: "正在检索文献" }, o),
    runEvent("tool.started", 3, {}, o),
    runEvent("tool.completed", 4, {}, o),
    runEvent("progress.appended", 5, { content: "已读取 3 篇文献 📚" }, o),
    runEvent("content.delta", 6, { delta: "结论：" }, o),
    runEvent("content.delta", 7, { delta: "the effect is 显著 (p<0.05) 🧪\n" }, o),
    runEvent("content.delta", 8, { delta: " " }, o),
    runEvent("run.completed", 9, {}, o),
  ];
}

export function streamBytes(events: RunEvent[], separator = "\n\n"): Uint8Array {
  return utf8(events.map((event) => frameOf(event, separator)).join(""));
}

/** Splits bytes at the given offsets (sorted, inside the range). */
export function splitAt(bytes: Uint8Array, cuts: number[]): Uint8Array[] {
  const pieces: Uint8Array[] = [];
  let start = 0;
  for (const cut of [...cuts].sort((a, b) => a - b)) {
    pieces.push(bytes.subarray(start, cut));
    start = cut;
  }
  pieces.push(bytes.subarray(start));
  return pieces;
}
