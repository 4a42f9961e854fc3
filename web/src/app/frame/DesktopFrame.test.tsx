import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { ReactNode } from "react";
import { describe, expect, it, vi } from "vitest";

import { DEMO_USER } from "../../session/testing/sessionHarness";
import { UpdateController } from "../../updates/updateController";
import { UpdateInstallGate } from "../../updates/UpdateInstallGate";
import { fakePorts, fakeUpdate, REQUIRED } from "../../updates/testing/fakeUpdates";
import { LAYOUT_STORAGE_KEY } from "../../lib/preferences/layoutPreference";
import { THEME_STORAGE_KEY } from "../../lib/preferences/themePreference";
import { DesktopFrame } from "./DesktopFrame";
import type { AccountRuntime } from "../../account/store/accountRuntime";
import { createAccountRuntime } from "../../account/store/accountRuntime";
import { fakeAccountPorts } from "../../account/testing/fakeAccountPorts";
import { FakePaperStore } from "../../paper/testing/fakePaperStore";
import { FakeConversationStore } from "../../runs/testing/fakeConversationStore";
import { frameStores, resizeWindow, signedInEachTest } from "../testing/frameFakes";

const CONVERSATIONS = [
  { id: 12, title: "肺癌筛查文献综述", updated_at: "2025-03-05T06:07:00.000Z" },
  { id: 9, title: "队列研究设计", updated_at: "not a date" },
];

const signedIn = signedInEachTest();

function renderFrame(
  options: {
    store?: FakeConversationStore;
    account?: AccountRuntime;
    paper?: FakePaperStore;
    wrap?: (node: ReactNode) => ReactNode;
  } = {},
) {
  const store = options.store ?? new FakeConversationStore(CONVERSATIONS, { activeId: 12, activity: [9] });
  const stores = frameStores();
  const frame = (
    <DesktopFrame
      session={signedIn().session}
      {...stores}
      runtime={store}
      accountRuntime={options.account ?? stores.accountRuntime}
      paperRuntime={options.paper ?? stores.paperRuntime}
      user={DEMO_USER}
    />
  );
  const view = render(<>{options.wrap ? options.wrap(frame) : frame}</>);
  return { store, view, shell: view.container.querySelector<HTMLElement>(".tsw-shell")! };
}

const storedLayout = () =>
  JSON.parse(localStorage.getItem(LAYOUT_STORAGE_KEY) ?? "null") as Record<string, unknown> | null;
const separator = () => screen.getByRole("separator", { name: "调整左侧会话栏宽度" });

describe("DesktopFrame layout", { timeout: 15_000 }, () => {
  it("shows a stored 420 px sidebar as 208 px in the smallest window without rewriting it", () => {
    const stored = '{"version":1,"sidebarWidth":420,"contextPanelWidth":480,"sidebarCollapsed":false}';
    localStorage.setItem(LAYOUT_STORAGE_KEY, stored);
    resizeWindow(880);
    const { shell } = renderFrame();
    expect(separator()).toHaveAttribute("aria-valuenow", "208");
    expect(separator()).toHaveAttribute("aria-valuemax", "208");
    expect(shell.style.getPropertyValue("--tsw-sidebar-width")).toBe("208px");
    expect(localStorage.getItem(LAYOUT_STORAGE_KEY)).toBe(stored);
    act(() => resizeWindow(1280));
    expect(separator()).toHaveAttribute("aria-valuenow", "420");
  });

  it("saves the width once per key press and once per drag", () => {
    const setItem = vi.spyOn(Storage.prototype, "setItem");
    renderFrame();
    fireEvent.keyDown(separator(), { key: "End" });
    expect(storedLayout()).toMatchObject({ sidebarWidth: 420 });
    expect(setItem).toHaveBeenCalledTimes(1);

    Element.prototype.setPointerCapture = () => {};
    fireEvent.pointerDown(separator(), { button: 0, pointerId: 1, clientX: 400 });
    fireEvent.pointerMove(separator(), { pointerId: 1, clientX: 300 });
    fireEvent.pointerMove(separator(), { pointerId: 1, clientX: 250 });
    expect(separator()).toHaveAttribute("aria-valuenow", "270");
    expect(setItem).toHaveBeenCalledTimes(1);
    fireEvent.pointerUp(separator(), { pointerId: 1 });
    expect(setItem).toHaveBeenCalledTimes(2);
    expect(storedLayout()).toEqual({ version: 1, sidebarWidth: 270, contextPanelWidth: 480, sidebarCollapsed: false });
    delete (Element.prototype as Partial<Element>).setPointerCapture;
  });

  it("collapses and expands the sidebar, saving each and moving the focus to the other button", async () => {
    const { shell } = renderFrame();
    await userEvent.click(screen.getByRole("button", { name: "收起左侧会话栏" }));
    expect(storedLayout()).toMatchObject({ sidebarCollapsed: true });
    expect(shell).toHaveAttribute("data-sidebar-collapsed", "true");
    expect(shell.style.getPropertyValue("--tsw-sidebar-width")).toBe("0px");
    expect(shell.style.getPropertyValue("--tsw-sidebar-separator-width")).toBe("0px");
    expect(screen.queryByRole("separator")).toBeNull();
    expect(shell.querySelector(".tsw-sidebar")).toHaveAttribute("aria-hidden", "true");
    const expand = screen.getByRole("button", { name: "展开左侧会话栏" });
    expect(expand).toHaveFocus();

    await userEvent.click(expand);
    expect(storedLayout()).toMatchObject({ sidebarCollapsed: false });
    expect(screen.queryByRole("button", { name: "展开左侧会话栏" })).toBeNull();
    expect(screen.getByRole("button", { name: "收起左侧会话栏" })).toHaveFocus();
  });

  it("starts collapsed when the stored layout says so", () => {
    localStorage.setItem(
      LAYOUT_STORAGE_KEY,
      '{"version":1,"sidebarWidth":300,"contextPanelWidth":480,"sidebarCollapsed":true}',
    );
    renderFrame();
    expect(screen.getByRole("button", { name: "展开左侧会话栏" })).toBeInTheDocument();
  });

  it.each([
    ["dark", false, "dark"],
    ["light", true, "light"],
    ["blue", true, "dark"],
    [null, false, "light"],
  ])("with the stored theme %j and a dark system %s shows %s", (stored, prefersDark, theme) => {
    if (stored !== null) localStorage.setItem(THEME_STORAGE_KEY, stored);
    window.matchMedia = vi.fn().mockReturnValue({ matches: prefersDark }) as unknown as typeof window.matchMedia;
    const { shell } = renderFrame();
    expect(shell).toHaveAttribute("data-theme", theme);
    expect(shell).toHaveAttribute("data-onboarding-surface", "desktop");
    delete (window as Partial<Window>).matchMedia;
  });

  it("survives storage that throws on every access", () => {
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new Error("denied");
    });
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new Error("denied");
    });
    renderFrame();
    fireEvent.keyDown(separator(), { key: "Home" });
    expect(separator()).toHaveAttribute("aria-valuenow", "200");
  });
});

describe("DesktopFrame stores", { timeout: 15_000 }, () => {
  it("activates the stores at mount and deactivates conversation, account and paper stores in order", () => {
    const order: string[] = [];
    const account = frameStores().accountRuntime;
    vi.spyOn(account, "activate").mockImplementation(async () => void order.push("account.activate"));
    vi.spyOn(account, "deactivate").mockImplementation(() => void order.push("account.deactivate"));
    const paper = new FakePaperStore();
    paper.deactivate.mockImplementation(() => void order.push("paper.deactivate"));
    const store = new FakeConversationStore();
    store.activate.mockImplementation(async () => void order.push("runtime.activate"));
    store.deactivate.mockImplementation(() => void order.push("runtime.deactivate"));
    const { view } = renderFrame({ store, account, paper });
    expect(order).toEqual(["runtime.activate", "account.activate"]);
    view.unmount();
    expect(order.slice(2)).toEqual(["runtime.deactivate", "account.deactivate", "paper.deactivate"]);
  });

  it("ignores a failed activation", async () => {
    const store = new FakeConversationStore();
    store.activate.mockRejectedValue(new Error("运行时已释放"));
    renderFrame({ store });
    await act(async () => {});
    expect(screen.getByRole("navigation", { name: "对话列表" })).toBeInTheDocument();
  });

  it("shows the account store's user when it has one", async () => {
    const ports = fakeAccountPorts();
    ports.userAuth.me.mockResolvedValue({ ...DEMO_USER, username: "zoe", school_name: null });
    ports.wallet.getWallet.mockResolvedValue({ platform_balance: { balance: 12.5 } });
    const account = createAccountRuntime({ ports });
    await account.activate();
    renderFrame({ account });
    const trigger = screen.getByRole("button", { name: /zoe/ });
    expect(trigger).toHaveTextContent("Zzoe");
    expect(trigger).toHaveTextContent("Tessary 用户");
    fireEvent.click(trigger);
    expect(screen.getByRole("menu")).toHaveTextContent("zoe未绑定学校平台积分 12.50");
  });
});

describe("DesktopFrame sidebar", { timeout: 15_000 }, () => {
  it("lists the conversations with their summary, activity and active mark", () => {
    renderFrame();
    const list = screen.getByRole("navigation", { name: "对话列表" });
    const entries = within(list).getAllByRole("listitem");
    expect(entries.map((entry) => entry.querySelector(".tsw-sidebar-entry-title")?.textContent)).toEqual([
      "肺癌筛查文献综述",
      "队列研究设计",
    ]);
    expect(entries[0]).toHaveAttribute("data-active", "true");
    expect(entries[1]).not.toHaveAttribute("data-active");
    const expectedDate = new Date("2025-03-05T06:07:00.000Z").toLocaleDateString("zh-CN", {
      month: "2-digit",
      day: "2-digit",
    });
    expect(entries[0]!.querySelector(".tsw-sidebar-entry-summary")).toHaveTextContent(`对话 · ${expectedDate}`);
    expect(entries[0]!.querySelector(".mini-activity")).toBeNull();
    expect(entries[1]!.querySelector(".mini-activity")).not.toBeNull();
    expect(entries[1]!.querySelector(".tsw-sidebar-entry-summary")?.textContent).toBe("对话 · ");
    expect(screen.getByText("最近对话").parentElement).toHaveTextContent("最近对话2");
  });

  it.each([
    [true, null],
    [false, "还没有对话"],
  ])("with no conversation and loading %s shows %j", (loading, text) => {
    renderFrame({ store: new FakeConversationStore([], { loading }) });
    expect(document.querySelector(".sidebar-empty")?.textContent ?? null).toBe(text);
  });

  it("shows a list that could not be read as such with 重试, never as empty, until a read succeeds", async () => {
    const store = new FakeConversationStore([], { listFailed: true });
    renderFrame({ store });
    const list = () => screen.getByRole("navigation", { name: "对话列表" });
    const failed = within(list()).getByRole("alert");
    expect(failed).toHaveTextContent("对话列表未能加载，请检查网络后重试。");
    expect(screen.queryByText("还没有对话")).toBeNull();
    store.nextList = null;
    await userEvent.click(within(failed).getByRole("button", { name: "重试" }));
    expect(screen.getByText("对话列表未能加载，请检查网络后重试。")).toBeInTheDocument();
    store.nextList = [{ id: 3, title: "读到的对话", updated_at: "2025-03-05T06:07:00.000Z" }];
    await userEvent.click(within(list()).getByRole("button", { name: "重试" }));
    expect(await screen.findByText("读到的对话")).toBeInTheDocument();
    expect(screen.queryByText("对话列表未能加载，请检查网络后重试。")).toBeNull();
    expect(store.refreshConversations).toHaveBeenCalledTimes(2);
  });

  it("counts the conversations only once the list is known", async () => {
    const count = () => document.querySelector(".tsw-sidebar-count")?.textContent ?? null;
    const unknown = new FakeConversationStore([], { listFailed: true, loading: true });
    const { view } = renderFrame({ store: unknown });
    expect(count()).toBeNull();
    act(() => unknown.set({ loading: false }));
    expect(count()).toBeNull();
    unknown.nextList = [{ id: 3, title: "读到的对话", updated_at: "2025-03-05T06:07:00.000Z" }];
    await userEvent.click(screen.getByRole("button", { name: "重试" }));
    await screen.findByText("读到的对话");
    expect(count()).toBe("1");
    view.unmount();

    renderFrame({ store: new FakeConversationStore([]) });
    expect(count()).toBe("0");
  });

  it.each([
    [
      "an answer it could not read",
      "服务返回的内容无法识别，请稍后重试。",
      "对话列表未能加载：服务返回的内容无法识别，请稍后重试。",
    ],
    ["a network failure", "无法连接服务，请检查网络后重试。", "对话列表未能加载，请检查网络后重试。"],
    [
      "a service failure",
      "服务暂时无法正常响应，请稍后重试（HTTP 503：injected fault 503）",
      "对话列表未能加载：服务暂时无法正常响应，请稍后重试。",
      503,
    ],
  ])("says why the list could not be read after %s", (_case, message, shown, status: number | null = null) => {
    const store = new FakeConversationStore([], { listFailed: true });
    store.set({ issue: { action: "refresh", code: "request_failed", message, status } });
    renderFrame({ store });
    expect(within(screen.getByRole("navigation", { name: "对话列表" })).getByRole("alert")).toHaveTextContent(shown);
  });

  it("keeps saying why the list could not be read when opening a conversation replaces the issue", () => {
    const store = new FakeConversationStore([], { listFailed: true });
    store.set({
      issue: { action: "refresh", code: "request_failed", message: "服务暂时无法正常响应（HTTP 503）", status: 503 },
    });
    renderFrame({ store });
    const failed = () => within(screen.getByRole("navigation", { name: "对话列表" })).getByRole("alert");
    expect(failed()).toHaveTextContent("对话列表未能加载：服务暂时无法正常响应，请稍后重试。");
    for (const issue of [
      null,
      { action: "select" as const, code: "request_failed" as const, message: "会话不存在", status: 404 },
    ]) {
      act(() => store.set({ issue }));
      expect(failed()).toHaveTextContent("对话列表未能加载：服务暂时无法正常响应，请稍后重试。");
    }
  });

  it("creates a clinical conversation without a school name and shows the chat", async () => {
    const { store } = renderFrame();
    await userEvent.click(screen.getByRole("button", { name: /账户|demo/ }));
    await userEvent.click(screen.getByRole("menuitem", { name: "设置" }));
    await userEvent.click(screen.getByRole("button", { name: "新建对话" }));
    expect(store.createConversation).toHaveBeenCalledExactlyOnceWith({ source: "clinical", schoolName: null });
    await waitFor(() => expect(screen.getByRole("main", { name: "对话" })).toBeVisible());
  });

  it("selects a conversation and returns from the settings to the chat", async () => {
    const { store } = renderFrame();
    await userEvent.click(screen.getByRole("button", { name: /demo/ }));
    await userEvent.click(screen.getByRole("menuitem", { name: "设置" }));
    expect(screen.getByRole("main", { name: "设置" })).toBeVisible();
    expect(document.querySelector(".tsw-chat-workspace")).not.toBeVisible();
    await userEvent.click(screen.getByRole("button", { name: /队列研究设计/ }));
    expect(store.selectConversation).toHaveBeenCalledExactlyOnceWith(9);
    expect(screen.getByRole("main", { name: "对话" })).toBeVisible();
    expect(document.querySelector(".settings-workspace")).toHaveAttribute("inert");
    expect(document.querySelector(".settings-workspace")).toHaveAttribute("aria-hidden", "true");
  });

  describe("rename", () => {
    function withUpdates(node: ReactNode, controller: UpdateController) {
      return <UpdateInstallGate controller={controller}>{node}</UpdateInstallGate>;
    }

    it("holds the update while editing and while saving, and closes on success", async () => {
      const controller = new UpdateController(fakePorts({ enabled: false }));
      const { store } = renderFrame({ wrap: (node) => withUpdates(node, controller) });
      await userEvent.click(screen.getAllByRole("button", { name: "重命名对话" })[1]!);
      const field = screen.getByRole("textbox", { name: "对话名称" });
      expect(field).toHaveValue("队列研究设计");
      expect(field).toHaveFocus();
      expect(field.closest(".inline-edit")).toHaveAttribute("data-onboarding-blocker");
      expect(controller.getSnapshot().blockers).toEqual(["会话名称正在编辑，请先保存或取消"]);

      let release!: () => void;
      store.hold.rename = new Promise((resolve) => (release = resolve));
      await userEvent.clear(field);
      await userEvent.type(field, "新名称{Enter}");
      expect(store.renameConversation).toHaveBeenCalledExactlyOnceWith(9, "新名称");
      expect(controller.refreshBlockers()).toEqual(["会话名称正在编辑，请先保存或取消", "会话名称正在保存"]);
      await act(async () => release());
      expect(screen.queryByRole("textbox", { name: "对话名称" })).toBeNull();
      expect(screen.getByText("新名称")).toBeInTheDocument();
      expect(controller.getSnapshot().blockers).toEqual([]);
    });

    it("keeps the form open when the store fails, and 取消重命名 closes it", async () => {
      const controller = new UpdateController(fakePorts({ enabled: false }));
      const { store } = renderFrame({ wrap: (node) => withUpdates(node, controller) });
      store.failNext.rename = new Error("重命名会话失败");
      await userEvent.click(screen.getAllByRole("button", { name: "重命名对话" })[0]!);
      await userEvent.click(screen.getByRole("button", { name: "保存名称" }));
      expect(store.renameConversation).toHaveBeenCalledExactlyOnceWith(12, "肺癌筛查文献综述");
      expect(screen.getByRole("textbox", { name: "对话名称" })).toBeInTheDocument();
      expect(controller.refreshBlockers()).toEqual(["会话名称正在编辑，请先保存或取消"]);
      await userEvent.click(screen.getByRole("button", { name: "取消重命名" }));
      expect(screen.queryByRole("textbox", { name: "对话名称" })).toBeNull();
      expect(controller.getSnapshot().blockers).toEqual([]);
    });

    it("does not start while the update is being installed", async () => {
      const controller = new UpdateController(fakePorts({ enabled: false }));
      vi.spyOn(controller, "beginLocalOperation").mockImplementation(() => {
        throw new Error("正在启动更新安装，请稍候。");
      });
      const { store } = renderFrame({ wrap: (node) => withUpdates(node, controller) });
      await userEvent.click(screen.getAllByRole("button", { name: "重命名对话" })[0]!);
      await userEvent.click(screen.getByRole("button", { name: "保存名称" }));
      expect(store.renameConversation).not.toHaveBeenCalled();
    });
  });

  it("confirms a deletion inline, keeping the confirmation when the store fails", async () => {
    const { store } = renderFrame();
    await userEvent.click(screen.getAllByRole("button", { name: "删除对话" })[0]!);
    const confirmation = screen
      .getByText("确认删除？若已生成论文，将同时删除论文、Word 和研究材料。")
      .closest(".inline-confirm")!;
    expect(confirmation).toHaveAttribute("data-onboarding-blocker");
    await userEvent.click(within(confirmation as HTMLElement).getByRole("button", { name: "取消" }));
    expect(store.deleteConversation).not.toHaveBeenCalled();
    expect(screen.queryByText(/确认删除/)).toBeNull();

    store.failNext.delete = new Error("删除会话失败");
    await userEvent.click(screen.getAllByRole("button", { name: "删除对话" })[0]!);
    await userEvent.click(screen.getByRole("button", { name: "删除" }));
    expect(screen.getByText(/确认删除/)).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "删除" }));
    expect(store.deleteConversation.mock.calls).toEqual([[12], [12]]);
    expect(screen.queryByText(/确认删除/)).toBeNull();
    expect(screen.queryByText("肺癌筛查文献综述")).toBeNull();
  });
});

describe("DesktopFrame sidebar of a long list", { timeout: 15_000 }, () => {
  const COUNT = 2_000;
  const many = Array.from({ length: COUNT }, (_, i) => ({
    id: COUNT - i,
    title: `会话 ${COUNT - i}`,
    updated_at: "2025-03-05T06:07:00.000Z",
  }));

  /** The list laid out 560 px high, scrolled `top` px down (jsdom lays nothing out). */
  function layOut(top: number) {
    const nav = screen.getByRole("navigation", { name: "对话列表" });
    Object.defineProperty(nav, "clientHeight", { configurable: true, value: 560 });
    Object.defineProperty(nav, "clientWidth", { configurable: true, value: 240 });
    const list = nav.querySelector("ul")!;
    list.getBoundingClientRect = () => DOMRect.fromRect({ x: 0, y: -top, width: 240, height: 0 });
    fireEvent.scroll(nav);
  }
  const titles = () =>
    [...document.querySelectorAll(".tsw-sidebar-entry")].map(
      (entry) => entry.querySelector(".tsw-sidebar-entry-title")?.textContent ?? entry.textContent,
    );

  it("draws the entries near the view and one holding an open form, the others standing in at their height", async () => {
    renderFrame({ store: new FakeConversationStore(many, { activeId: 1 }) });
    expect(screen.getByText("最近对话").parentElement).toHaveTextContent(`最近对话${COUNT}`);
    expect(titles().length).toBeLessThan(50);
    expect(titles()[0]).toBe(`会话 ${COUNT}`);
    const spacer = document.querySelector<HTMLElement>(".tsw-sidebar-spacer")!;
    expect(spacer).toHaveAttribute("aria-hidden", "true");
    expect(parseFloat(spacer.style.height)).toBeGreaterThan(40 * (COUNT - 50));

    // A name typed into the first entry's form, then the list scrolled to its end: the form stays as it was.
    await userEvent.click(screen.getAllByRole("button", { name: "重命名对话" })[0]!);
    await userEvent.type(screen.getByRole("textbox", { name: "对话名称" }), "（草稿）");
    layOut(56 * COUNT);
    await waitFor(() => expect(titles()).toContain("会话 1"));
    expect(titles().length).toBeLessThan(50);
    expect(screen.getByRole("textbox", { name: "对话名称" })).toHaveValue(`会话 ${COUNT}（草稿）`);
    expect(screen.getByRole("textbox", { name: "对话名称" })).toHaveFocus();
    const last = [...document.querySelectorAll(".tsw-sidebar-entry")].at(-1)!;
    expect(last).toHaveAttribute("data-active", "true");
    expect(last).toHaveAttribute("aria-posinset", String(COUNT));
    expect(last).toHaveAttribute("aria-setsize", String(COUNT));
  });
});

describe("DesktopFrame account menu", { timeout: 15_000 }, () => {
  const trigger = () => screen.getByRole("button", { name: /demo/ });
  const items = () => screen.getAllByRole("menuitem");

  it("shows who is signed in and an unknown balance", async () => {
    renderFrame();
    expect(trigger()).toHaveAttribute("aria-haspopup", "menu");
    expect(trigger()).toHaveAttribute("aria-expanded", "false");
    expect(trigger()).toHaveTextContent("Ddemo示例医学院•••");
    await userEvent.click(trigger());
    const menu = screen.getByRole("menu", { name: "账户菜单" });
    expect(menu).toHaveTextContent("demo示例医学院平台积分 —");
    expect(items().map((item) => item.textContent)).toEqual(["设置", "检查更新", "退出登录"]);
    expect(items()[2]).toHaveClass("danger-text");
  });

  it("moves the focus with the arrow keys, Home and End, and closes on Escape", async () => {
    renderFrame();
    await userEvent.click(trigger());
    expect(trigger()).toHaveAttribute("aria-expanded", "true");
    expect(items()[0]).toHaveFocus();
    await userEvent.keyboard("{ArrowUp}");
    expect(items()[2]).toHaveFocus();
    await userEvent.keyboard("{ArrowDown}");
    expect(items()[0]).toHaveFocus();
    await userEvent.keyboard("{End}");
    expect(items()[2]).toHaveFocus();
    await userEvent.keyboard("{Home}");
    expect(items()[0]).toHaveFocus();
    await userEvent.keyboard("{ArrowDown}{ArrowDown}{ArrowDown}");
    expect(items()[0]).toHaveFocus();
    await userEvent.keyboard("{Escape}");
    expect(screen.queryByRole("menu")).toBeNull();
    expect(trigger()).toHaveFocus();
  });

  it("closes on a press outside, but not on a press inside", async () => {
    renderFrame();
    await userEvent.click(trigger());
    fireEvent.pointerDown(screen.getByRole("menu"));
    expect(screen.getByRole("menu")).toBeInTheDocument();
    fireEvent.pointerDown(screen.getByRole("navigation", { name: "对话列表" }));
    expect(screen.queryByRole("menu")).toBeNull();
  });

  it("toggles closed from the trigger", async () => {
    renderFrame();
    await userEvent.click(trigger());
    await userEvent.click(trigger());
    expect(screen.queryByRole("menu")).toBeNull();
  });

  it("opens the profile and the application sections of the settings", async () => {
    renderFrame();
    await userEvent.click(trigger());
    await userEvent.click(screen.getByRole("menuitem", { name: "设置" }));
    expect(screen.queryByRole("menu")).toBeNull();
    expect(screen.getByRole("main", { name: "设置" })).toHaveAttribute("data-section", "profile");
    await userEvent.click(trigger());
    await userEvent.click(screen.getByRole("menuitem", { name: "检查更新" }));
    expect(screen.getByRole("main", { name: "设置" })).toHaveAttribute("data-section", "application");
  });

  it("signs out through the session", async () => {
    renderFrame();
    await userEvent.click(trigger());
    await userEvent.click(screen.getByRole("menuitem", { name: "退出登录" }));
    await waitFor(() => expect(signedIn().session.getSnapshot().status).toBe("unauthenticated"));
    expect(signedIn().credentialCommands()).toEqual(["credential_read", "credential_clear"]);
  });

  it.each([
    ["an offered version", fakePorts({ check: async () => fakeUpdate({ version: "0.2.0" }) }), "有新版本"],
    ["a required policy", fakePorts({ policy: async () => REQUIRED }), "需要更新"],
    ["nothing new", fakePorts(), "检查更新"],
  ])("labels the update item for %s", async (_name, ports, label) => {
    const controller = new UpdateController(ports);
    renderFrame({ wrap: (node) => <UpdateInstallGate controller={controller}>{node}</UpdateInstallGate> });
    await waitFor(() => expect(controller.getSnapshot().phase).not.toMatch(/idle|checking/));
    await userEvent.click(trigger());
    expect(items()[1]).toHaveTextContent(label);
  });
});
