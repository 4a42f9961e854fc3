import { useEffect, useId, useState, type FormEvent } from "react";

import type { School, SessionUser } from "../../api/contracts/userRecords";
import { UPDATE_BLOCKER_TEXTS } from "../../updates/updateBlockerTexts";
import { InlineError, Notice, SectionHeading } from "./AccountUi";
import { useUnsavedCheck } from "./useUnsavedCheck";
import { failureText, savedSchoolValue, type UnsavedCheckSlot } from "./settingsSections";

export interface ProfileSectionProps {
  user: SessionUser | null;
  schools: readonly School[];
  loading: boolean;
  onSave: (schoolId: number | null) => Promise<unknown>;
  unsavedCheck: UnsavedCheckSlot;
}

const READONLY_FIELDS = [
  ["用户名", "username"],
  ["邮箱", "email"],
  ["手机号", "phone_number"],
  ["账号状态", "status"],
] as const;

function shownText(value: unknown): string {
  return typeof value === "string" && value.trim() !== "" ? value.trim() : "未填写";
}

export function ProfileSection({ user, schools, loading, onSave, unsavedCheck }: ProfileSectionProps) {
  const selectId = useId();
  const hintId = useId();
  const saved = savedSchoolValue(user);
  const [choice, setChoice] = useState(saved);
  const [saving, setSaving] = useState(false);
  const [message, setMessage] = useState<{ kind: "notice" | "error"; text: string } | null>(null);

  useEffect(() => setChoice(saved), [saved]);

  useUnsavedCheck(unsavedCheck, () => (choice !== saved ? UPDATE_BLOCKER_TEXTS.schoolChangeUnsaved : null));

  async function save(event: FormEvent) {
    event.preventDefault();
    if (saving || choice === "" || choice === saved) return;
    setSaving(true);
    setMessage(null);
    try {
      await onSave(choice === "none" ? null : Number(choice));
      setMessage({ kind: "notice", text: "学校已更新，新提交任务按此归类；已有论文格式和历史用量保持不变。" });
    } catch (error) {
      setMessage({ kind: "error", text: failureText(error, "学校保存失败") });
    } finally {
      setSaving(false);
    }
  }

  return (
    <section className="account-ui-module">
      <SectionHeading kicker="账户资料" title="个人资料" lead="账号信息由平台统一管理；当前仅学校支持修改。" />
      <dl className="account-ui-readonly-grid" aria-label="只读账号信息">
        {READONLY_FIELDS.map(([label, key]) => (
          <div key={key}>
            <dt>{label}</dt>
            <dd>{shownText(user?.[key])}</dd>
          </div>
        ))}
      </dl>
      <form className="account-ui-card account-ui-school-form" onSubmit={(event) => void save(event)}>
        <label htmlFor={selectId}>学校</label>
        <p id={hintId} className="account-ui-hint">
          决定新任务的学校归属和可选模板；选择无使用通用模板。
        </p>
        <select
          id={selectId}
          aria-describedby={hintId}
          value={choice}
          disabled={loading || saving}
          onChange={(event) => {
            setChoice(event.target.value);
            setMessage(null);
          }}
        >
          <option value="">请选择学校</option>
          <option value="none">无／其他院校（专业）</option>
          {schools.map((school) => (
            <option key={school.id} value={String(school.id)}>
              {school.name}
            </option>
          ))}
        </select>
        {message?.kind === "notice" && <Notice>{message.text}</Notice>}
        {message?.kind === "error" && <InlineError text={message.text} />}
        <div>
          <button
            type="submit"
            className="account-ui-primary-action"
            disabled={loading || saving || choice === "" || choice === saved}
          >
            {saving ? "保存中…" : "保存学校"}
          </button>
        </div>
      </form>
    </section>
  );
}
