import { existsSync, mkdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { beforeEach, describe, expect, it } from "vitest";

import { newDataHomeWithDownloads } from "../harness/app";
import type { Browser } from "../harness/browser";
import { openConversation, runEnded, saveShot, sendAsDemo } from "../harness/chat";
import { clickFromPage } from "../harness/fakePortal";
import { fixture, fixturesDir, openFileShelf, openPreview, seedFiles } from "../harness/conversationFiles";
import { useApp } from "../harness/fixture";
import { control, receipts } from "../harness/service";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";

/** Asks the shell to write bytes to a path, as the page's file port does; answers the refusal or "written". */
function writeThroughShell(browser: Browser, path: string): Promise<string> {
  return browser.executeAsync((target: string, done: (text: string) => void) => {
    const ipc = (
      window as unknown as { __TESSARY_IPC__: { invoke(c: string, p: unknown, o: unknown): Promise<unknown> } }
    ).__TESSARY_IPC__;
    ipc
      .invoke("plugin:fs|write_file", new Uint8Array([1, 2, 3]), {
        headers: { path: encodeURIComponent(target), options: "{}" },
      })
      .then(
        () => done("written"),
        (rejection) => done(String(rejection)),
      );
  }, path);
}

describe("saving a conversation file where the user chooses", () => {
  const { dataHome, downloads } = newDataHomeWithDownloads();
  const app = useApp({ dataHome, portal: true });
  beforeEach(() => control("reset"));

  it("writes the served bytes to the chosen path, downloads nothing when cancelled and writes nowhere else", async () => {
    const { conversationId, runId } = await sendAsDemo({ content: "文件保存测试" });
    await runEnded(runId);
    const [, tableId] = await seedFiles(conversationId, [
      fixture("notes.md", "text/markdown; charset=utf-8"),
      fixture("table.csv", "text/csv"),
    ]);
    const { browser, portal } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await openConversation(browser, "文件保存测试");

    // A name with a space and Chinese characters travels percent-encoded to the shell and back.
    const chosen = join(downloads, "研究 笔记（副本）.md");
    portal.answerSave({ path: chosen });
    await openPreview(browser, "notes.md");
    const previewDownload = browser.$(".agent-file-preview").$("button=下载文件");
    await previewDownload.waitForDisplayed({ timeout: 20_000 });
    await clickFromPage(browser, previewDownload);
    const [request] = await portal.waitForSaveRequests(1);
    expect(request).toMatchObject({ currentName: "notes.md", currentFolder: downloads, filters: [] });
    expect(request!.parentWindow).toMatch(/^x11:[0-9a-f]+$/);
    const banner = await shown(browser, ".artifact-save-feedback");
    await browser.waitUntil(async () => (await banner.getText()).includes(`文件已保存到 ${chosen}`), {
      timeout: 20_000,
    });
    expect(readFileSync(chosen).equals(readFileSync(join(fixturesDir, "notes.md")))).toBe(true);
    await saveShot(browser, "file-saved-banner");

    // Cancelled: nothing is downloaded or written. The next save, answered, shows that the page went on
    // from the cancel: its download is the only one of the file.
    await banner.$("button=关闭").click();
    portal.answerSave("cancel");
    const table = join(downloads, "table (1).csv");
    portal.answerSave({ path: table });
    await openFileShelf(browser);
    await clickFromPage(browser, await shown(browser, 'button[aria-label="下载 table.csv"]'));
    await portal.waitForSaveRequests(2);
    expect(portal.saveRequests()[1]).toMatchObject({ currentName: "table.csv", currentFolder: downloads });
    expect(await browser.$(".artifact-save-feedback").isExisting()).toBe(false);
    await clickFromPage(browser, await shown(browser, 'button[aria-label="下载 table.csv"]'));
    await portal.waitForSaveRequests(3);
    await browser.waitUntil(
      async () =>
        (
          await browser
            .$(".artifact-save-feedback")
            .getText()
            .catch(() => "")
        ).includes(table),
      { timeout: 20_000 },
    );
    expect((await receipts()).filter((r) => r.path === `/api/files/artifacts/${tableId}/download`)).toHaveLength(1);
    expect(readFileSync(table).equals(readFileSync(join(fixturesDir, "table.csv")))).toBe(true);

    // Only the chosen path is writable; a sibling is not, even in the same folder.
    const sibling = join(downloads, "table.csv");
    expect(await writeThroughShell(browser, sibling)).toMatch(/^forbidden path: /);
    expect(existsSync(sibling)).toBe(false);
    expect(await writeThroughShell(browser, chosen)).toBe("written");

    // A name longer than the file system takes, or a folder's own name: said so the user can act on it.
    const folder = join(downloads, "已有文件夹");
    mkdirSync(folder);
    const feedback = () =>
      browser
        .$(".artifact-save-feedback")
        .getText()
        .catch(() => "");
    for (const [path, lead] of [
      [join(downloads, `${"长".repeat(100)}.csv`), "名称太长，请换一个较短的名称。"],
      [folder, "这个名称已是一个文件夹，请换一个名称。"],
    ] as const) {
      portal.answerSave({ path });
      await clickFromPage(browser, await shown(browser, 'button[aria-label="下载 table.csv"]'));
      await browser.waitUntil(async () => (await feedback()).includes(lead), {
        timeout: 20_000,
        timeoutMsg: `no "${lead}": ${await feedback()}`,
      });
      // The system's own text may follow, as detail after what to do.
      const text = await feedback();
      expect(text.indexOf(lead)).toBeLessThan(text.indexOf("（") === -1 ? Infinity : text.indexOf("（"));
    }
    expect(existsSync(join(downloads, `${"长".repeat(100)}.csv`))).toBe(false);
  });
});
