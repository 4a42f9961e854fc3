import { describe, expect, it, vi } from "vitest";

import type { UploadRecord } from "../../api/clients/conversationClients";
import { deferred, type Deferred } from "../../test/deferred";
import { buildAttachmentChips } from "./buildAttachmentChips";
import { UploadQueue, uploadFailureText } from "./uploadQueue";

const record = (name: string): UploadRecord => ({
  stored_path: `u/${name}`,
  original_filename: name,
  mime_type: "text/plain",
  size_bytes: 1,
});
const file = (name: string) => new File(["x"], name);
const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

function harness(
  options: { beginUpload?: () => () => void; onUploaded?: (r: UploadRecord, before: string | null) => void } = {},
) {
  const transfers = new Map<string, Deferred<UploadRecord>>();
  const progress = new Map<string, (sent: number, total: number) => void>();
  const started: string[] = [];
  const draft: string[] = [];
  const queue = new UploadQueue({
    uploadFile: (f, onProgress) => {
      started.push(f.name);
      if (onProgress) progress.set(f.name, onProgress);
      const transfer = deferred<UploadRecord>();
      transfers.set(f.name, transfer);
      return transfer.promise;
    },
    onUploaded:
      options.onUploaded ??
      ((result, before) => {
        const at = before === null ? -1 : draft.indexOf(before);
        draft.splice(at < 0 ? draft.length : at, 0, result.stored_path);
      }),
    beginUpload: options.beginUpload,
  });
  const finish = async (name: string) => {
    transfers.get(name)!.resolve(record(name));
    await settle();
  };
  const failWith = async (name: string, error: unknown) => {
    transfers.get(name)!.reject(error);
    await settle();
  };
  return { queue, started, draft, finish, failWith, progress };
}

describe("the upload queue", () => {
  it("runs two transfers at a time and keeps the order files were added in", async () => {
    const h = harness();
    const all = h.queue.add(["A", "B", "C", "D", "E"].map(file));
    expect(h.started).toEqual(["A", "B"]);
    await h.finish("B");
    expect(h.started).toEqual(["A", "B", "C"]);
    await h.finish("C");
    await h.finish("A");
    await h.finish("D");
    await h.finish("E");
    await all;
    expect(h.draft).toEqual(["u/A", "u/B", "u/C", "u/D", "u/E"]);
    expect(h.queue.isBlocked()).toBe(false);
  });

  it("shows how far each upload went, in whole percent, on its chip while it uploads", async () => {
    const h = harness();
    const changes = vi.fn();
    h.queue.subscribe(changes);
    const done = h.queue.add([file("A")]);
    const chips = () =>
      buildAttachmentChips({ attachments: [], removeAttachment: () => {} }, h.queue).map((c) => c.progress);
    expect(chips()).toEqual([undefined]);
    h.progress.get("A")!(512, 2048);
    expect(chips()).toEqual([25]);
    const notified = changes.mock.calls.length;
    h.progress.get("A")!(600, 2048); // 25% to 29%, then 29% again: one change
    h.progress.get("A")!(601, 2048);
    expect(changes.mock.calls.length).toBe(notified + 1);
    await h.finish("A");
    await done;
    expect(h.queue.items[0]!.state).toBe("uploaded");
  });

  it("holds the local operation for the busy period only, and a refusal fails the job without taking a slot", async () => {
    const release = vi.fn();
    let refuse = false;
    const beginUpload = vi.fn(() => {
      if (refuse) throw new Error("更新正在安装，请稍后再试");
      return release;
    });
    const h = harness({ beginUpload });
    const first = h.queue.add([file("A"), file("B")]);
    expect(beginUpload).toHaveBeenCalledTimes(1);
    await h.finish("A");
    expect(release).not.toHaveBeenCalled();
    await h.finish("B");
    await first;
    expect(release).toHaveBeenCalledTimes(1);

    refuse = true;
    await h.queue.add([file("C")]);
    expect(h.queue.items.at(-1)).toMatchObject({ filename: "C", state: "failed", error: "更新正在安装，请稍后再试" });
    refuse = false;
    const retried = h.queue.retry(h.queue.items.at(-1)!.id);
    expect(h.started).toContain("C");
    await h.finish("C");
    await retried;
    expect(h.queue.isBlocked()).toBe(false);
  });

  it("fails a job whose hand-over to the draft throws, and still frees its slot", async () => {
    const h = harness({
      onUploaded: () => {
        throw new Error("草稿未能保存");
      },
    });
    const done = h.queue.add([file("A"), file("B"), file("C")]);
    await h.finish("A");
    expect(h.queue.items[0]).toMatchObject({ state: "failed", error: "草稿未能保存" });
    expect(h.started).toEqual(["A", "B", "C"]);
    await h.finish("B");
    await h.finish("C");
    await done;
  });

  it("forgets a job removed mid-transfer but gives its slot back", async () => {
    const h = harness();
    const done = h.queue.add([file("A"), file("B"), file("C")]);
    h.queue.remove(h.queue.items[0]!.id);
    await h.finish("A");
    expect(h.draft).toEqual([]);
    expect(h.started).toEqual(["A", "B", "C"]);
    await h.finish("B");
    await h.finish("C");
    await done;
    expect(h.draft).toEqual(["u/B", "u/C"]);
  });

  it("lets go of an upload the service never answers once its chip is removed: the update hold and the slot", async () => {
    const release = vi.fn();
    const h = harness({ beginUpload: () => release });
    const done = h.queue.add([file("A"), file("B"), file("C")]);
    expect(h.started).toEqual(["A", "B"]);
    h.queue.remove(h.queue.items[0]!.id);
    expect(h.started).toEqual(["A", "B", "C"]);
    h.queue.remove(h.queue.items[0]!.id);
    h.queue.remove(h.queue.items[0]!.id);
    expect(h.queue.isBlocked()).toBe(false);
    expect(release).toHaveBeenCalledTimes(1);
    await done;

    // A transfer that answers after all changes nothing, and takes no slot back a second time.
    await h.finish("A");
    const next = h.queue.add([file("D"), file("E")]);
    expect(h.started.slice(-2)).toEqual(["D", "E"]);
    await h.finish("D");
    await h.finish("E");
    await next;
    expect(h.draft).toEqual(["u/D", "u/E"]);
  });

  it("shortens long failure messages and names non-errors plainly", async () => {
    expect(uploadFailureText(new Error("长".repeat(200)))).toBe(`${"长".repeat(120)}…`);
    expect(uploadFailureText("text")).toBe("上传失败，请重试或移除。");
    const h = harness();
    const done = h.queue.add([file("A")]);
    await h.failWith("A", new Error("x".repeat(121)));
    await done;
    expect(h.queue.items[0]!.error).toHaveLength(121);
    expect(h.queue.isBlocked()).toBe(true);
  });

  it("prunes uploaded jobs whose file left the draft, and resets", async () => {
    const h = harness();
    const listener = vi.fn();
    h.queue.subscribe(listener);
    const done = h.queue.add([file("A"), file("B")]);
    await h.finish("A");
    await h.finish("B");
    await done;
    listener.mockClear();
    h.queue.pruneUploaded(["u/A", "u/B"]);
    expect(listener).not.toHaveBeenCalled();
    h.queue.pruneUploaded(["u/B"]);
    expect(h.queue.items.map((item) => item.filename)).toEqual(["B"]);
    h.queue.reset();
    expect(h.queue.items).toEqual([]);
  });
});

describe("attachment chips", () => {
  it("lists the draft's own files first and queue jobs where they stand", () => {
    const removeAttachment = vi.fn();
    const remove = vi.fn();
    const retry = vi.fn();
    const chips = buildAttachmentChips(
      { attachments: [record("old"), record("A")], removeAttachment },
      {
        items: [
          { id: "upload-1", filename: "A", state: "uploaded", result: record("A") },
          { id: "upload-2", filename: "B", state: "failed", error: "断开" },
          { id: "upload-3", filename: "gone", state: "uploaded", result: record("gone") },
          { id: "upload-4", filename: "C", state: "uploading" },
        ],
        remove,
        retry,
      },
    );
    expect(chips.map((chip) => [chip.key, chip.uploadState])).toEqual([
      ["u/old", "uploaded"],
      ["upload-1", "uploaded"],
      ["upload-2", "failed"],
      ["upload-4", "uploading"],
    ]);
    expect(chips[2]!.removeLabel).toBe("移除 B");
    chips[1]!.onRemove();
    expect(remove).toHaveBeenCalledWith("upload-1");
    expect(removeAttachment).toHaveBeenCalledWith("u/A");
    chips[2]!.onRetry!();
    expect(retry).toHaveBeenCalledWith("upload-2");
    expect(chips[3]!.onRetry).toBeUndefined();
  });
});
