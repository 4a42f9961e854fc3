import { useEffect, useId, useRef, type KeyboardEvent, type Ref } from "react";

import type { SessionUser } from "../../api/contracts/userRecords";
import { avatarLetter } from "./accountLabels";
import { menuKeyTarget } from "./menuKeyTarget";

export interface AccountAreaProps {
  user: SessionUser;
  balanceText: string;
  updateLabel: string;
  open: boolean;
  triggerRef: Ref<HTMLButtonElement>;
  onToggle: () => void;
  onClose: () => void;
  onOpenSettings: () => void;
  onOpenUpdate: () => void;
  onLogout: () => void;
}

/** The sidebar footer: who is signed in, and the account menu above the trigger. */
export function AccountArea({
  user,
  balanceText,
  updateLabel,
  open,
  triggerRef,
  onToggle,
  onClose,
  onOpenSettings,
  onOpenUpdate,
  onLogout,
}: AccountAreaProps) {
  const menuId = useId();
  const area = useRef<HTMLDivElement>(null);
  const menu = useRef<HTMLDivElement>(null);
  const username = typeof user.username === "string" ? user.username : "";
  const schoolName = typeof user.school_name === "string" && user.school_name !== "" ? user.school_name : null;

  const items = () => Array.from(menu.current?.querySelectorAll<HTMLElement>('[role="menuitem"]') ?? []);
  const focusTrigger = () => area.current?.querySelector<HTMLElement>(".account-trigger")?.focus();

  const latestClose = useRef(onClose);
  latestClose.current = onClose;

  useEffect(() => {
    if (!open) return undefined;
    items()[0]?.focus();
    const onClose = () => latestClose.current();
    // A press outside both the menu and the trigger closes it; Escape closes it and gives the trigger the focus.
    const onPointerDown = (event: PointerEvent) => {
      const target = event.target as Node | null;
      const trigger = area.current?.querySelector(".account-trigger");
      if (target && (menu.current?.contains(target) || trigger?.contains(target))) return;
      onClose();
    };
    const onKeyDown = (event: globalThis.KeyboardEvent) => {
      if (event.key !== "Escape") return;
      event.preventDefault();
      onClose();
      focusTrigger();
    };
    document.addEventListener("pointerdown", onPointerDown, true);
    document.addEventListener("keydown", onKeyDown);
    return () => {
      document.removeEventListener("pointerdown", onPointerDown, true);
      document.removeEventListener("keydown", onKeyDown);
    };
  }, [open]);

  function onMenuKeyDown(event: KeyboardEvent<HTMLDivElement>) {
    const list = items();
    const target = menuKeyTarget(event.key, list.indexOf(document.activeElement as HTMLElement), list.length);
    if (target === null) return;
    event.preventDefault();
    list[target]?.focus();
  }

  return (
    <div className="account-area" ref={area}>
      {open && (
        <div
          className="account-menu"
          id={menuId}
          role="menu"
          aria-label="账户菜单"
          ref={menu}
          onKeyDown={onMenuKeyDown}
        >
          <div className="account-menu-heading">
            <strong>{username}</strong>
            <span>{schoolName ?? "未绑定学校"}</span>
            <span className="account-menu-balance">{`平台积分 ${balanceText}`}</span>
          </div>
          <button type="button" role="menuitem" tabIndex={-1} onClick={onOpenSettings}>
            设置
          </button>
          <button type="button" role="menuitem" tabIndex={-1} onClick={onOpenUpdate}>
            {updateLabel}
          </button>
          <button type="button" role="menuitem" tabIndex={-1} className="danger-text" onClick={onLogout}>
            退出登录
          </button>
        </div>
      )}
      <button
        type="button"
        className="account-trigger"
        ref={triggerRef}
        aria-haspopup="menu"
        aria-expanded={open}
        aria-controls={open ? menuId : undefined}
        onClick={onToggle}
      >
        <span className="account-avatar" aria-hidden="true">
          {avatarLetter(username)}
        </span>
        <span className="account-identity">
          <span className="account-name">{username}</span>
          <span className="account-school">{schoolName ?? "Tessary 用户"}</span>
        </span>
        <span className="account-more" aria-hidden="true">
          •••
        </span>
      </button>
    </div>
  );
}
