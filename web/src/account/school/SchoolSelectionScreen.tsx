import { useEffect, useRef, useState, type FormEvent } from "react";

import type { School } from "../../api/contracts/userRecords";
import { SchoolField, schoolIdOf } from "./SchoolField";

export interface SchoolSelectionScreenProps {
  loadSchools: () => Promise<School[]>;
  onSave: (schoolId: number | null) => Promise<void>;
  onLogout: () => void | Promise<void>;
}

/** The first-use screen: the signed-in user picks a school (or none) before the workspace opens. */
export function SchoolSelectionScreen({ loadSchools, onSave, onLogout }: SchoolSelectionScreenProps) {
  const [choice, setChoice] = useState("");
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const mounted = useRef(true);
  useEffect(
    () => () => {
      mounted.current = false;
    },
    [],
  );

  async function submit(event: FormEvent) {
    event.preventDefault();
    if (choice === "" || saving) return;
    setSaving(true);
    setError(null);
    try {
      await onSave(schoolIdOf(choice));
    } catch (failure) {
      const message = failure instanceof Error ? failure.message : "";
      if (mounted.current) setError(message.trim() !== "" ? message : "学校保存失败");
    } finally {
      if (mounted.current) setSaving(false);
    }
  }

  return (
    <div className="centered-screen account-ui-onboarding-screen">
      <form className="account-ui-onboarding" onSubmit={submit} noValidate>
        <h1>选择你的学校</h1>
        <p>首次使用请选择学校，或选择“无／其他院校（专业）”使用通用模板。以后可在个人资料中更换。</p>
        <SchoolField loadSchools={loadSchools} value={choice} onChange={setChoice} disabled={saving} />
        {error !== null && (
          <p className="account-ui-error" role="alert">
            {error}
          </p>
        )}
        <div className="account-ui-onboarding-actions">
          <button type="submit" className="account-ui-primary" disabled={choice === "" || saving}>
            {saving ? "保存中…" : "进入工作台"}
          </button>
          <button type="button" className="secondary-button" disabled={saving} onClick={() => void onLogout()}>
            退出登录
          </button>
        </div>
      </form>
    </div>
  );
}
