import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";

import type { School } from "../../api/contracts/userRecords";
import { deferred } from "../../test/deferred";
import { SchoolField } from "./SchoolField";
import { SchoolSelectionScreen } from "./SchoolSelectionScreen";

const SCHOOLS: School[] = [
  { id: 3, name: "示例医学院" },
  { id: 12, name: "第二医科大学" },
];

describe("SchoolField", () => {
  it("is disabled while the list loads, then offers the choices", async () => {
    const load = deferred<School[]>();
    render(<SchoolField loadSchools={() => load.promise} value="" onChange={() => {}} />);
    const select = screen.getByRole("combobox", { name: "学校" });
    expect(select).toBeDisabled();
    expect(screen.getByRole("option")).toHaveTextContent("正在加载学校…");
    await act(async () => load.resolve(SCHOOLS));
    expect(select).toBeEnabled();
    expect(
      screen.getAllByRole("option").map((option) => [option.textContent, (option as HTMLOptionElement).value]),
    ).toEqual([
      ["请选择学校", ""],
      ["无／其他院校（专业）", "none"],
      ["示例医学院", "3"],
      ["第二医科大学", "12"],
    ]);
  });

  it("shows a failed load with 重试, which asks the latest loader again", async () => {
    const first = vi.fn().mockRejectedValue(new Error("offline"));
    const second = vi.fn().mockResolvedValue(SCHOOLS);
    const { rerender } = render(<SchoolField loadSchools={first} value="" onChange={() => {}} />);
    expect(await screen.findByRole("alert")).toHaveTextContent("学校列表加载失败 重试");
    expect(screen.getByRole("combobox", { name: "学校" })).toBeDisabled();
    rerender(<SchoolField loadSchools={second} value="" onChange={() => {}} />);
    await userEvent.click(screen.getByRole("button", { name: "重试" }));
    expect(await screen.findByRole("option", { name: "示例医学院" })).toBeInTheDocument();
    expect(first).toHaveBeenCalledTimes(1);
    expect(second).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("stays disabled while its owner says so", async () => {
    render(<SchoolField loadSchools={async () => SCHOOLS} value="3" onChange={() => {}} disabled />);
    await screen.findByRole("option", { name: "示例医学院" });
    expect(screen.getByRole("combobox", { name: "学校" })).toBeDisabled();
  });

  it("drops a load that ends after the field went away", async () => {
    const load = deferred<School[]>();
    const errors = vi.spyOn(console, "error");
    const { unmount } = render(<SchoolField loadSchools={() => load.promise} value="" onChange={() => {}} />);
    unmount();
    await act(async () => load.resolve(SCHOOLS));
    expect(errors).not.toHaveBeenCalled();
  });
});

describe("SchoolSelectionScreen", () => {
  function renderScreen(onSave: (id: number | null) => Promise<void>, onLogout = vi.fn()) {
    render(<SchoolSelectionScreen loadSchools={async () => SCHOOLS} onSave={onSave} onLogout={onLogout} />);
    return { onLogout };
  }

  it("cannot be submitted before a school is chosen", async () => {
    const onSave = vi.fn();
    renderScreen(onSave);
    await screen.findByRole("option", { name: "示例医学院" });
    expect(screen.getByRole("button", { name: "进入工作台" })).toBeDisabled();
  });

  it.each([
    ["none", null],
    ["12", 12],
  ])("saves the choice %s as %j and shows 保存中… meanwhile", async (value, schoolId) => {
    const save = deferred<void>();
    const onSave = vi.fn(() => save.promise);
    renderScreen(onSave);
    await screen.findByRole("option", { name: "示例医学院" });
    await userEvent.selectOptions(screen.getByRole("combobox", { name: "学校" }), value);
    await userEvent.click(screen.getByRole("button", { name: "进入工作台" }));
    expect(onSave).toHaveBeenCalledExactlyOnceWith(schoolId);
    expect(screen.getByRole("button", { name: "保存中…" })).toBeDisabled();
    expect(screen.getByRole("button", { name: "退出登录" })).toBeDisabled();
    expect(screen.getByRole("combobox", { name: "学校" })).toBeDisabled();
    await act(async () => save.resolve());
    expect(screen.getByRole("button", { name: "进入工作台" })).toBeEnabled();
  });

  it.each([
    [new Error("学校不存在"), "学校不存在"],
    [new Error(""), "学校保存失败"],
    ["plain", "学校保存失败"],
  ])("shows the failure %j as %s and lets the user try again", async (failure, text) => {
    const onSave = vi.fn().mockRejectedValueOnce(failure).mockResolvedValueOnce(undefined);
    renderScreen(onSave);
    await screen.findByRole("option", { name: "示例医学院" });
    await userEvent.selectOptions(screen.getByRole("combobox", { name: "学校" }), "3");
    await userEvent.click(screen.getByRole("button", { name: "进入工作台" }));
    expect(await screen.findByRole("alert")).toHaveTextContent(text);
    await userEvent.click(screen.getByRole("button", { name: "进入工作台" }));
    expect(screen.queryByRole("alert")).toBeNull();
    expect(onSave).toHaveBeenCalledTimes(2);
  });

  it("signs out from 退出登录", async () => {
    const { onLogout } = renderScreen(vi.fn());
    await userEvent.click(screen.getByRole("button", { name: "退出登录" }));
    expect(onLogout).toHaveBeenCalledOnce();
  });
});
