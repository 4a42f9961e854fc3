import { describe, expect, it } from "vitest";

import { RecordIndex } from "./recordIndex";

interface Run {
  reply: number;
  seq: number;
}

const keyOf = (run: Run) => run.reply;
const runs: Run[] = [1, 2, 3, 4].map((reply) => ({ reply, seq: 0 }));
const replaced = (index: number, run: Run) => runs.map((held, i) => (i === index ? run : held));

describe("RecordIndex", () => {
  it.each<[string, Run[]]>([
    ["one run moved on", replaced(3, { reply: 4, seq: 9 })],
    ["a run answering another reply in its place", replaced(1, { reply: 7, seq: 0 })],
    ["a run whose reply repeats an earlier one's", replaced(3, { reply: 1, seq: 5 })],
    ["a run more", [...runs, { reply: 5, seq: 0 }]],
    ["a run less", runs.slice(1)],
  ])("after %s, answers what an index built anew answers", (_name, next) => {
    const patched = RecordIndex.of(next, keyOf, RecordIndex.of(runs, keyOf, null));
    const fresh = RecordIndex.of(next, keyOf, null);
    for (const key of [0, 1, 2, 3, 4, 5, 7]) expect(patched.get(key)).toBe(fresh.get(key));
  });

  it("answers the index before for the same list, and keeps answering through many deltas", () => {
    let index = RecordIndex.of(runs, keyOf, null);
    expect(RecordIndex.of(runs, keyOf, index)).toBe(index);
    let list = runs;
    for (let seq = 1; seq <= 100; seq++) {
      list = list.map((run) => (run.reply === 2 + (seq % 3) ? { ...run, seq } : run));
      index = RecordIndex.of(list, keyOf, index);
      for (const run of list) expect(index.get(run.reply)).toBe(run);
    }
  });
});
