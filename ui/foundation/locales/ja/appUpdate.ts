export default {
  title: "新しいバージョンが利用可能です",
  versionSummary: "現在のバージョン {{current}} → 新バージョン {{next}}",
  releaseNotesHeading: "更新内容",
  noReleaseNotes: "この更新のリリースノートはありません。",
  installNote: "「今すぐ更新」を選ぶとアプリが終了し、新しいバージョンがインストールされます。インストールが終わると自動で再起動します。",
  installNow: "今すぐ更新",
  installing: "インストール中...",
  later: "後で",
  installFailed: "更新のインストールに失敗しました。({{reason}})",
  locationWarningDmg: "インストールディスクイメージ (dmg) の中から起動しているため、更新できません。Varnel をアプリケーションフォルダにドラッグしてコピーし、コピーした方を起動し直してから更新してください。",
  locationWarningTranslocated: "macOS のセキュリティ機能により一時的な場所から実行されているため、更新できません。Varnel.app を一度アプリケーションフォルダに移動してから起動し直して更新してください。",
  locationWarningNotWritable: "アプリの配置場所に書き込みできないため、更新できません。Varnel.app をアプリケーションフォルダに移動するか、管理者権限のあるユーザーで配置し直してから更新してください。",
};
