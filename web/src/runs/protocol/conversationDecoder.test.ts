import { describe, expect, it } from "vitest";

import { detail, message } from "../testing/fixtures";
import { InThreadDecodeWorker } from "../testing/inThreadDecodeWorker";
import { type DecodeWorker, WORKER_FAILED_TEXT, workerDecoder } from "./conversationDecoder";
import { decodeConversationDetail } from "./conversationDecoding";
import { RunContractError } from "./errors";
import type { ConversationDetail } from "./records";

function bytesOf(value: unknown): Uint8Array<ArrayBuffer> {
  return new TextEncoder().encode(JSON.stringify(value));
}

function longDetail(count: number, title = "对话"): ConversationDetail {
  return detail({
    title,
    messages: Array.from({ length: count }, (_, i) =>
      message({ id: i + 1, role: i % 2 ? "assistant" : "user", content: `第 ${i + 1} 条` }),
    ),
  });
}

const settled = () => new Promise((resolve) => setTimeout(resolve, 10));

async function startedDecoder(ready = true) {
  const worker = new InThreadDecodeWorker(ready, 2);
  const { decode, forget } = workerDecoder(() => worker);
  await settled();
  return { worker, decode, forget };
}

describe("workerDecoder", () => {
  it("hands a read's buffer to the worker and joins its parts into the detail decoded in place", async () => {
    const { worker, decode } = await startedDecoder();
    const body = bytesOf(longDetail(7));
    const expected = decodeConversationDetail(body.slice());
    const decoded = await decode(body, 10);
    expect(decoded).toEqual(expected);
    expect(worker.posted).toHaveLength(1);
    expect(worker.posted[0]!.transfer).toEqual([body.buffer]);
  });

  it("answers the very detail it gave before for a read of equal bytes, per conversation", async () => {
    const { decode } = await startedDecoder();
    const first = await decode(bytesOf(longDetail(5)), 10);
    const again = await decode(bytesOf(longDetail(5)), 10);
    const other = await decode(bytesOf(longDetail(5)), 11);
    const changed = await decode(bytesOf(longDetail(5, "改过")), 10);
    expect(again).toBe(first);
    expect(other).not.toBe(first);
    expect(other).toEqual(first);
    expect(changed.title).toBe("改过");
    expect(await decode(bytesOf(longDetail(5, "改过")), 10)).toBe(changed);
  });

  it("remembers nothing past a forget, on either side, even a read that was under way", async () => {
    const { worker, decode, forget } = await startedDecoder();
    const first = await decode(bytesOf(longDetail(5)), 10);
    forget();
    const afterForget = await decode(bytesOf(longDetail(5)), 10);
    expect(afterForget).not.toBe(first);
    expect(afterForget).toEqual(first);
    // A read asked before a forget and answered after it is not remembered by either side: the next
    // equal read is decoded again, not answered as one the page no longer holds.
    const underWay = decode(bytesOf(longDetail(3, "途中")), 11);
    forget();
    const taken = await underWay;
    const next = await decode(bytesOf(longDetail(3, "途中")), 11);
    expect(next).not.toBe(taken);
    expect(next).toEqual(taken);
    expect(worker.posted.map(({ request }) => ("forget" in request ? "forget" : request.key))).toEqual([
      10,
      "forget",
      10,
      11,
      "forget",
      11,
    ]);
  });

  it("holds no detail past a forget on the page's side, even one a read under way brought", async () => {
    // A worker that never hears the forget answers "same" where the page must no longer have the detail.
    const worker = new InThreadDecodeWorker(true, 2);
    const deaf: DecodeWorker = {
      postMessage: (message, transfer) => {
        if (!("forget" in message)) worker.postMessage(message, transfer);
      },
      addEventListener: worker.addEventListener.bind(worker),
      terminate: () => worker.terminate(),
    };
    const { decode, forget } = workerDecoder(() => deaf);
    await settled();
    await decode(bytesOf(longDetail(5)), 10);
    forget();
    await expect(decode(bytesOf(longDetail(5)), 10)).rejects.toThrow(WORKER_FAILED_TEXT);
    const underWay = decode(bytesOf(longDetail(3)), 11);
    forget();
    await underWay;
    await expect(decode(bytesOf(longDetail(3)), 11)).rejects.toThrow(WORKER_FAILED_TEXT);
  });

  it("keeps concurrent reads apart", async () => {
    const { decode } = await startedDecoder();
    const [a, b] = await Promise.all([
      decode(bytesOf(longDetail(5, "甲")), 10),
      decode(bytesOf(longDetail(3, "乙")), 11),
    ]);
    expect([a.title, a.messages.length, b.title, b.messages.length]).toEqual(["甲", 5, "乙", 3]);
  });

  it("rejects with the refusal the worker met", async () => {
    const { decode } = await startedDecoder();
    const refused = decode(bytesOf({ ...detail(), messages: [{ id: 1 }] }), 10);
    await expect(refused).rejects.toBeInstanceOf(RunContractError);
    await expect(refused).rejects.toMatchObject({ path: "conversation.messages[0].role" });
  });

  it("decodes in place until the worker says it runs", async () => {
    const { worker, decode } = await startedDecoder(false);
    expect((await decode(bytesOf(longDetail(3)), 10)).messages).toHaveLength(3);
    expect(worker.posted).toEqual([]);
  });

  it("fails the reads a failed worker held, and decodes later ones in place", async () => {
    const { worker, decode } = await startedDecoder();
    worker.stopped = true;
    const held = decode(bytesOf(longDetail(3)), 10);
    worker.fail();
    await expect(held).rejects.toThrow(WORKER_FAILED_TEXT);
    expect((await decode(bytesOf(longDetail(3)), 10)).messages).toHaveLength(3);
    expect(worker.posted).toHaveLength(1);
  });

  it("decodes in place when no worker can be started", async () => {
    const { decode } = workerDecoder(() => {
      throw new Error("workers are refused here");
    });
    expect((await decode(bytesOf(longDetail(2)), 10)).messages).toHaveLength(2);
  });
});
