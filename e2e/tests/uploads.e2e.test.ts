import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { beforeEach, describe, expect, it } from "vitest";

import type { Browser } from "../harness/browser";
import { chooseFiles, openConversation, runEnded, saveShot, sendAsDemo } from "../harness/chat";
import { api } from "../harness/requests";
import { dropFiles } from "../harness/dragFiles";
import { useApp } from "../harness/fixture";
import { serviceOrigin } from "../harness/paths";
import { control, receipts } from "../harness/service";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";

/** Every chip's whole text, for a failure's message. */
async function chipTexts(browser: Browser): Promise<string[]> {
  return browser.execute(() =>
    Array.from(document.querySelectorAll(".tsw-composer-chip"), (chip) => chip.textContent ?? ""),
  );
}

/** The composer's chips as name and upload state, in the order shown. */
async function chips(browser: Browser): Promise<[string, string][]> {
  const found: string[][] = await browser.execute(() =>
    Array.from(document.querySelectorAll(".tsw-composer-chip"), (chip) => [
      chip.querySelector(".tsw-composer-chip-name")?.getAttribute("title") ?? "",
      chip.getAttribute("data-upload-state") ?? "",
    ]),
  );
  return found.map(([name, state]) => [name ?? "", state ?? ""]);
}

describe("uploading attachments in the real program", () => {
  const app = useApp();
  beforeEach(() => control("reset"));

  it("lets the user upload again, without a reload, once upload bodies a page script took and never fed have waited their bound", async () => {
    const folder = join(app.current.dataHome, "to-upload");
    mkdirSync(folder, { recursive: true });
    const path = join(folder, "材料.txt");
    writeFileSync(path, "一份材料\n");
    await sendAsDemo({ content: "上传测试" }).then(({ runId }) => runEnded(runId));
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await openConversation(browser, "上传测试");

    // A page script takes every place for an upload body, each with a request the service reads and waits
    // on for the bytes the script never gives. A request can still end on its way (a kept-alive connection
    // the service had just closed is not used twice for a body), giving its place back: the script takes
    // such places again until every place is held by a request the service is reading.
    const token = (await api("/api/auth/login", null, { username: "demo", password: "demo-pass" }))
      .access_token as string;
    const fill = () =>
      browser.executeAsync(
        (url: string, token: string, done: (value: unknown) => void) => {
          const page = window as unknown as {
            __TESSARY_IPC__: { invoke(c: string, p?: unknown): Promise<unknown>; openBody(b: Blob): Promise<number> };
            unfedUploads?: Set<number>;
          };
          const ipc = page.__TESSARY_IPC__;
          const held = (page.unfedUploads ??= new Set());
          const headers = [
            ["Authorization", `Bearer ${token}`],
            ["Content-Type", "multipart/form-data; boundary=unfed"],
          ];
          (async () => {
            for (;;) {
              let body: number;
              try {
                body = await ipc.openBody(new Blob([new Uint8Array(64)]));
              } catch {
                return held.size;
              }
              const clientConfig = { method: "POST", url, headers, data: null, bodyStream: body };
              const rid = (await ipc.invoke("plugin:http|fetch", { clientConfig })) as number;
              held.add(rid);
              ipc
                .invoke("plugin:http|fetch_send", { rid })
                .catch(() => {})
                .finally(() => held.delete(rid));
            }
          })().then(done, (error: unknown) => done(String(error)));
        },
        `${serviceOrigin}/api/upload`,
        token,
      );
    let held: unknown = 0;
    await browser
      .waitUntil(
        async () => {
          held = await fill();
          const reading = (await receipts()).filter((r) => r.path === "/api/upload" && !r.abandoned).length;
          return held === 16 && reading === 16;
        },
        { timeout: 20_000, interval: 500 },
      )
      .catch(() => {
        throw new Error(`the script's requests never all reached the service; places held: ${String(held)}`);
      });
    expect(held).toBe(16);

    // While they hold every place the user's upload is refused ...
    await chooseFiles(browser, [path]);
    await browser.waitUntil(async () => (await chips(browser))[0]?.[1] === "failed", {
      timeout: 20_000,
      timeoutMsg: "the upload went through while every place was taken",
    });
    await saveShot(browser, "uploads-places-taken");
    // ... and once they have waited on the page for the bound, a try takes a place back from them.
    await browser
      .waitUntil(
        async () => {
          const [chip] = await chips(browser);
          if (chip?.[1] === "failed") await browser.$('button[aria-label="重试 材料.txt"]').click();
          return chip?.[1] === "uploaded";
        },
        { timeout: 120_000, interval: 5_000 },
      )
      .catch(async () => {
        throw new Error(`the upload never went through: ${JSON.stringify(await chipTexts(browser))}`);
      });
    await saveShot(browser, "uploads-places-given-back");
  }, 240_000);

  it("uploads two at a time, shows each failure, retries it and then lets the message go", async () => {
    const folder = join(app.current.dataHome, "to-upload");
    mkdirSync(folder, { recursive: true });
    const names = ["一.txt", "二.txt", "三.txt", "四.txt", "五.txt"];
    const paths = names.map((name, i) => {
      const path = join(folder, name);
      writeFileSync(path, `第 ${i + 1} 份材料\n`);
      return path;
    });
    await sendAsDemo({ content: "上传测试" }).then(({ runId }) => runEnded(runId));
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await openConversation(browser, "上传测试");

    // Every upload waits at the service until the test lets it go (a slow machine still sees two at a time);
    // the first three answer 500.
    await control("faults", { method: "POST", path: "/api/upload", status: 500, hold: true, count: 3 });
    await control("faults", { method: "POST", path: "/api/upload", hold: true, count: 2 });
    await chooseFiles(browser, paths);
    await browser.waitUntil(
      async () => {
        const states = (await chips(browser)).map(([, state]) => state);
        return (
          states.filter((s) => s === "uploading").length === 2 && states.filter((s) => s === "queued").length === 3
        );
      },
      { timeout: 20_000, timeoutMsg: "two uploading and three waiting" },
    );
    await saveShot(browser, "uploads-two-at-a-time");
    await browser
      .waitUntil(
        async () => {
          await control("release-held"); // the uploads waiting now go on; the next ones wait in turn
          const states = (await chips(browser)).map(([, state]) => state);
          return (
            states.filter((s) => s === "failed").length === 3 && states.filter((s) => s === "uploaded").length === 2
          );
        },
        { timeout: 30_000 },
      )
      .catch(async () => {
        const calls = (await receipts()).filter((r) => r.path === "/api/upload");
        throw new Error(
          `not three failed and two uploaded: ${JSON.stringify(await chipTexts(browser))} ${JSON.stringify(calls)}`,
        );
      });
    expect(await chips(browser)).toEqual(names.map((name, i) => [name, i < 3 ? "failed" : "uploaded"]));
    const uploads = (await receipts()).filter((r) => r.path === "/api/upload");
    expect(uploads).toHaveLength(5);
    expect(Math.max(...uploads.map((r) => r.concurrent))).toBe(2);
    expect(await browser.$$(".tsw-composer-chip-state=上传失败").length).toBe(3);
    expect(await browser.$(".tsw-send-button").isEnabled()).toBe(false);
    expect(await browser.$(".tsw-upload-summary").getText()).toContain("3 个失败，请重试或移除后发送");
    await saveShot(browser, "uploads-three-failed");

    // One at a time, on a still row: a chip that starts again changes its width as it goes, which moves the
    // chips after it and can fold the row anew, and a click aimed at a button that moved lands beside it.
    for (const [index, name] of names.slice(0, 3).entries()) {
      await browser.waitUntil(async () => (await chips(browser)).every(([, s]) => s === "failed" || s === "uploaded"), {
        timeout: 30_000,
        timeoutMsg: `the row never stood still before retrying ${name}`,
      });
      await browser.$(`button[aria-label="重试 ${name}"]`).click();
      await browser.waitUntil(async () => (await chips(browser))[index]?.[1] !== "failed", {
        timeout: 10_000,
        timeoutMsg: `${name} was not tried again`,
      });
    }
    await browser
      .waitUntil(async () => (await chips(browser)).every(([, s]) => s === "uploaded"), { timeout: 30_000 })
      .catch(async () => {
        const calls = (await receipts()).filter((r) => r.path === "/api/upload");
        throw new Error(
          `not every file uploaded: ${JSON.stringify(await chipTexts(browser))} ${JSON.stringify(calls)}`,
        );
      });
    expect((await chips(browser)).map(([name]) => name)).toEqual(names);
    await browser.waitUntil(() =>
      browser
        .$(".tsw-upload-summary")
        .isExisting()
        .then((shown) => !shown),
    );

    // Sending is possible once every file is up, and the message carries all five.
    const send = await shown(browser, ".tsw-send-button");
    await browser.waitUntil(() => send.isEnabled(), { timeout: 10_000, timeoutMsg: "send enabled" });
    await send.click();
    await browser.waitUntil(async () => (await chips(browser)).length === 0, { timeout: 20_000 });
    // The question carries the five files, in the order they were added.
    await shown(browser, 'section[aria-label="本次附件 5 个"]', 20_000);
    const listed = (): Promise<string[]> =>
      browser.execute(() =>
        Array.from(document.querySelectorAll('section[aria-label="本次附件 5 个"] li button[aria-label]'), (button) =>
          button.getAttribute("aria-label")!.replace(/^(预览|下载) /, ""),
        ),
      );
    // The sent question is drawn anew when the service's messages replace the page's own: a list
    // expanded before that folds again, so expand until all five stay listed.
    await browser.waitUntil(
      async () => {
        const more = browser.$('section[aria-label="本次附件 5 个"]').$("button=展开其余 1 个附件");
        if (await more.isExisting()) await more.click().catch(() => undefined);
        return (await listed()).length === 5;
      },
      { timeout: 20_000, timeoutMsg: "the question's five files listed" },
    );
    expect(await listed()).toEqual(names);
    await saveShot(browser, "uploads-sent");
  });

  it("takes files dropped from a file manager and reports a dropped folder", async () => {
    const from = join(app.current.dataHome, "file-manager");
    const folder = join(from, "资料夹");
    mkdirSync(folder, { recursive: true });
    writeFileSync(join(folder, "里面.txt"), "folder content\n");
    const file = join(from, "拖入.txt");
    writeFileSync(file, "dropped content\n");
    await sendAsDemo({ content: "拖放测试" }).then(({ runId }) => runEnded(runId));
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await openConversation(browser, "拖放测试");
    // Files are refused while the conversation loads.
    const canvas = await shown(browser, ".tsw-conversation-canvas");
    await browser.waitUntil(async () => (await canvas.getText()).includes("本地服务的模拟回复"), { timeout: 20_000 });

    // A folder, even together with a file, is refused as a whole.
    expect(await dropFiles(browser, ".tsw-conversation-canvas", [folder, file])).toBe(true);
    const report = await shown(browser, ".tsw-upload-errors");
    await browser.waitUntil(async () => (await report.getText()).includes("暂不支持拖入文件夹，请选择其中的文件。"), {
      timeout: 10_000,
      timeoutMsg: "the folder reported",
    });
    expect(await report.getText()).toContain("新附件：暂不支持拖入文件夹，请选择其中的文件。");
    expect(await chips(browser)).toEqual([]);
    await saveShot(browser, "uploads-dropped-folder");

    // A file becomes an attachment, uploaded with its own bytes.
    expect(await dropFiles(browser, ".tsw-conversation-canvas", [file])).toBe(true);
    await browser.waitUntil(
      async () => JSON.stringify(await chips(browser)) === JSON.stringify([["拖入.txt", "uploaded"]]),
      {
        timeout: 20_000,
        timeoutMsg: "the dropped file uploaded",
      },
    );
    const uploads = (await receipts()).filter((r) => r.path === "/api/upload");
    expect(uploads).toHaveLength(1);
    expect(await browser.$(".tsw-drop-indicator").isExisting()).toBe(false);
    await saveShot(browser, "uploads-dropped-file");
  });

  it("refuses files dragged over while the conversation's task runs", async () => {
    const file = join(app.current.dataHome, "拖入.txt");
    writeFileSync(file, "dropped content\n");
    // Held after a few events, so the task still runs however long the way to the drop takes.
    await sendAsDemo({
      content: "慢速研究：拖放",
      script: { kind: "research", eventDelayMs: 300, stallAfterEvents: 4 },
    });
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await openConversation(browser, "慢速研究");
    await shown(browser, ".tsw-composer-wrap > section.task-panel");

    // What the drop area shows while the files are over it, seen from the page during the drag.
    await browser.execute(() => {
      const seen = ((window as unknown as { __seen: string[] }).__seen = [] as string[]);
      window.addEventListener("dragover", () => {
        const indicator = document.querySelector(".tsw-drop-indicator");
        const catcher = document.querySelector<HTMLInputElement>(".tsw-drop-catcher");
        if (indicator)
          seen.push(`${indicator.textContent}|${indicator.getAttribute("data-blocked")}|${catcher?.hidden}`);
      });
    });
    // The engine delivers no drop where the page says "none": nothing takes it.
    expect(await dropFiles(browser, ".tsw-conversation-canvas", [file])).toBe(false);
    const seen: string[] = await browser.execute(() => (window as unknown as { __seen: string[] }).__seen);
    expect(seen.at(-1)).toBe("当前任务仍在运行，请结束后再添加附件。|true|true");
    // The page hears the drag leave after the file manager has let go, later on a busy machine.
    await browser.$(".tsw-drop-indicator").waitForExist({ reverse: true, timeout: 30_000 });
    // The files did not vanish without a word: the reason stays where refused files are listed.
    const report = await shown(browser, ".tsw-upload-errors");
    expect(await report.getText()).toContain("新附件：当前任务仍在运行，请结束后再添加附件。");
    await saveShot(browser, "uploads-refused-during-run");
    expect(await chips(browser)).toEqual([]);
    expect((await receipts()).filter((r) => r.path === "/api/upload")).toHaveLength(0);
  });
});
