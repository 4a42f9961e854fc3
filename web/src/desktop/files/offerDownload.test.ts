// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { installFakeBridge } from "../../test/fakeBridge";
import { offerDownload } from "./offerDownload";

let bridge: ReturnType<typeof installFakeBridge> | undefined;
const clicked: { href: string; download: string; awaited: string[] }[] = [];

beforeEach(() => {
  clicked.length = 0;
  // jsdom makes no object URLs and follows no links: both are recorded instead.
  URL.createObjectURL = vi.fn(() => "blob:tessary://localhost/6f1c");
  URL.revokeObjectURL = vi.fn();
  vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
    clicked.push({ href: this.href, download: this.download, awaited: bridge?.awaitedDownloads() ?? [] });
  });
});
afterEach(() => {
  bridge?.uninstall();
  bridge = undefined;
  vi.restoreAllMocks();
});

describe("a download the page offers", () => {
  it.each([
    [
      "saved",
      { url: "blob:tessary://localhost/6f1c", status: "saved", path: "/home/u/下载/a (1).png" },
      { status: "saved", path: "/home/u/下载/a (1).png" },
    ],
    ["cancelled", { url: "blob:tessary://localhost/6f1c", status: "cancelled" }, { status: "cancelled" }],
    [
      "failed",
      { url: "blob:tessary://localhost/6f1c", status: "failed", path: "/d/a.png", message: "Permission denied" },
      { status: "failed", path: "/d/a.png", message: "Permission denied" },
    ],
    ["saved without a path", { status: "saved", path: "" }, { status: "failed", path: null, message: "" }],
    ["of no known status", { status: "done" }, { status: "failed", path: null, message: "" }],
    ["not a record", null, { status: "failed", path: null, message: "" }],
  ])("reports a download %s as the shell told it", async (_name, report, expected) => {
    bridge = installFakeBridge({});
    const offered = offerDownload(new Blob(["png"]), "Tessary-邀请-AB12.png");
    // The page listened before the link was clicked, so no report can come too early.
    expect(clicked).toEqual([
      {
        href: "blob:tessary://localhost/6f1c",
        download: "Tessary-邀请-AB12.png",
        awaited: ["blob:tessary://localhost/6f1c"],
      },
    ]);
    bridge.reportDownload("blob:tessary://localhost/6f1c", report);
    await expect(offered.outcome).resolves.toEqual(expected);
  });

  it("outside the shell nobody reports, so there is nothing to wait for", () => {
    expect(offerDownload(new Blob(["png"]), "a.png").outcome).toBeNull();
    expect(clicked).toHaveLength(1);
  });

  it("stops waiting when the link cannot be clicked", () => {
    bridge = installFakeBridge({});
    vi.mocked(HTMLAnchorElement.prototype.click).mockImplementation(() => {
      throw new Error("no link");
    });
    expect(() => offerDownload(new Blob(["png"]), "a.png")).toThrow("no link");
    expect(bridge.awaitedDownloads()).toEqual([]);
  });
});
