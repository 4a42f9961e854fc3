import { beforeEach, describe, expect, it } from "vitest";

import { openConversation, runEnded, saveShot, sendAsDemo } from "../harness/chat";
import { fixture, openPreview, previewTitles, seedFiles, startPreview } from "../harness/conversationFiles";
import { useApp } from "../harness/fixture";
import { waitFor } from "../harness/processes";
import { control, receipts } from "../harness/service";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";

describe("previewing a conversation's files in the real program", () => {
  const app = useApp();
  beforeEach(() => control("reset"));

  it("pages through a PDF, scales a wide image to the panel and tells every refusal", async () => {
    const { conversationId, runId } = await sendAsDemo({ content: "文件预览测试" });
    await runEnded(runId);
    await seedFiles(conversationId, [
      fixture("two-pages.pdf", "application/pdf"),
      fixture("password.pdf", "application/pdf"),
      fixture("wide.png", "image/png"),
      fixture("notes.md", "text/markdown; charset=utf-8"),
      fixture("table.csv", "text/csv"),
      fixture("invalid-utf8.txt", "text/plain"),
      fixture("pixel.bmp", "image/bmp"),
      fixture("exactly-1mib.txt", "text/plain", Buffer.alloc(1_048_576, "a")),
      fixture("over-1mib.txt", "text/plain", Buffer.alloc(1_048_577, "a")),
    ]);
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await openConversation(browser, "文件预览测试");

    const preview = (name: string) => openPreview(browser, name);

    await preview("two-pages.pdf");
    await shown(browser, "span=1 / 2", 30_000);
    await (await shown(browser, "canvas[aria-label=PDF第1页]", 30_000)).waitForDisplayed();
    await saveShot(browser, "preview-pdf-page-1");
    await browser.$("button=下一页").click();
    await shown(browser, "span=2 / 2");
    await shown(browser, "canvas[aria-label=PDF第2页]", 30_000);
    expect(await browser.$("button=下一页").isEnabled()).toBe(false);

    await preview("wide.png");
    const image = await shown(browser, "img.agent-file-preview-image");
    const percent = Number((await browser.$("[aria-label=缩放比例]").getText()).replace("%", ""));
    expect(percent).toBeLessThan(100);
    expect((await image.getSize()).width).toBeLessThan(2400);
    await saveShot(browser, "preview-wide-image");

    await preview("notes.md");
    await browser.waitUntil(
      async () =>
        (await browser
          .$(".agent-file-preview h1")
          .getText()
          .catch(() => "")) === "研究摘要",
      { timeout: 20_000 },
    );
    expect(await browser.$("button=复制原文").isExisting()).toBe(true);

    await preview("exactly-1mib.txt");
    await shown(browser, "pre.agent-file-preview-text");

    const refusals: [string, string][] = [
      ["over-1mib.txt", "文件超过 1 MiB 预览上限，请下载完整文件。"],
      ["invalid-utf8.txt", "该文件不是有效的 UTF-8 文本，请下载后打开。"],
      ["pixel.bmp", "服务器返回了不支持的预览类型。"],
      ["password.pdf", "此PDF需要密码，请下载后使用支持密码的阅读器打开。"],
    ];
    for (const [name, text] of refusals) {
      await preview(name);
      const panel = browser.$(".agent-file-preview");
      await browser.waitUntil(async () => (await panel.getText()).includes(text), { timeout: 30_000 });
      expect(await panel.$("button=下载文件").isEnabled()).toBe(true);
    }
    await saveShot(browser, "preview-password-pdf");
  });

  it("shows only the second file when the user switches while the first is still loading", async () => {
    const { conversationId, runId } = await sendAsDemo({ content: "预览切换测试" });
    await runEnded(runId);
    const [slowId] = await seedFiles(conversationId, [
      fixture("slow.txt", "text/plain", Buffer.from("第一个文件的内容\n")),
      fixture("quick.txt", "text/plain", Buffer.from("第二个文件的内容\n")),
    ]);
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await openConversation(browser, "预览切换测试");

    // The first preview is held by the service far longer than the test runs.
    const slowPath = `/api/files/artifacts/${slowId}/preview`;
    await control("faults", { method: "GET", path: slowPath, delayMs: 600_000 });
    await startPreview(browser, "slow.txt");
    await waitFor("the slow preview to reach the service", async () =>
      (await receipts()).some((r) => r.path === slowPath),
    );
    await openPreview(browser, "quick.txt");
    const panel = await shown(browser, "pre.agent-file-preview-text", 20_000);
    expect(await panel.getText()).toBe("第二个文件的内容");

    // The page gave the first preview up: its call is cancelled, so nothing of it can arrive later.
    await waitFor("the slow preview to be cancelled", async () =>
      (await receipts()).some((r) => r.path === slowPath && r.abandoned),
    );
    expect(await previewTitles(browser)).toEqual(["quick.txt"]);
    expect(await browser.$(".agent-file-preview").getText()).not.toContain("第一个文件的内容");
    await saveShot(browser, "preview-switched");
  });
});
