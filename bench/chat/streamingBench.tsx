// Benchmark (not a test): 2,000 content deltas stream a 40,000-character reply at the end of a list of 50
// replies (one reply of headings, lists and tables; one of prose), under jsdom. Time per delta of the chat's
// message list beside the same list drawn as plain text, in the same run; and, with React's profiling
// build (BENCH_PROFILING=1), how much of the list React re-rendered per delta. The same scenario in WebKit
// is streamingWebkit.tsx, driven by webkit.mjs.
import "./domSetup";

import { fmt, mean, median } from "./figures";
import { deltasOf, openStream, REPLY_KINDS, sizesFor, type ListKind } from "./streamingScenario";

const sizes = sizesFor(process.env.TESSARY_BENCH_QUICK === "1");

function stream(kind: ListKind, deltas: string[]) {
  const list = openStream(kind, sizes, document.body);
  const perDeltaMs: number[] = [];
  for (const delta of deltas) {
    list.stage(delta);
    const start = performance.now();
    list.draw();
    perDeltaMs.push(performance.now() - start);
  }
  list.close();
  return { perDeltaMs, ...list.profile };
}

// Alternate the two so a busy machine slows both alike.
for (const { name, piece } of REPLY_KINDS) {
  const deltas = deltasOf(piece, sizes);
  stream("plain", deltas); // warm-up, not counted
  const chat = stream("chat", deltas);
  const plain = stream("plain", deltas);
  console.log(`streaming reply, jsdom (${name}): ${sizes.deltas} deltas into a ${sizes.replyChars}-character reply among ${sizes.replies} replies`);
  console.log(`  chat list (Markdown):  mean ${fmt(mean(chat.perDeltaMs))} per delta, median ${fmt(median(chat.perDeltaMs))}`);
  console.log(`  plain-text list:       mean ${fmt(mean(plain.perDeltaMs))} per delta, median ${fmt(median(plain.perDeltaMs))}`);
  console.log(`  ratio chat / plain:    ${(mean(chat.perDeltaMs) / mean(plain.perDeltaMs)).toFixed(2)}`);
  // The Profiler reports only in React's profiling build (BENCH_PROFILING=1).
  if (chat.baseMs > 0)
    console.log(
      `  chat list re-render share: ${((100 * chat.actualMs) / chat.baseMs).toFixed(1)}% of a full render per delta (React profiler actual / base); plain-text list: ${((100 * plain.actualMs) / plain.baseMs).toFixed(1)}%`,
    );
}
